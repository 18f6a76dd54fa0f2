#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The search request exactly as a program writes it, captured once and sent again.

    client_request.py capture OUT -- COMMAND... {port}
        listens on a free port, runs COMMAND with {port} replaced by that port, and saves the
        first request it receives (head and body, byte for byte) to OUT
    client_request.py send PORT FILE
        sends FILE's bytes to the service on a new connection in one write, reads the whole
        reply and prints its status line, the body bytes and the result lines
"""
import socket
import subprocess
import sys


def capture(out, command):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    port = listener.getsockname()[1]
    program = subprocess.Popen([a.replace("{port}", str(port)) for a in command],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    conn, _ = listener.accept()
    data = b""
    while b"\r\n\r\n" not in data:
        data += conn.recv(65536)
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    while len(body) < length:
        body += conn.recv(65536)
    conn.sendall(b"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                 b"Connection: close\r\n\r\n")
    conn.close()
    program.wait()
    with open(out, "wb") as f:
        f.write(head + b"\r\n\r\n" + body)


def send(port, path):
    with open(path, "rb") as f:
        request = f.read()
    s = socket.create_connection(("127.0.0.1", port))
    s.sendall(request)
    data = bytearray()
    while b"\r\n\r\n" not in data:
        data += s.recv(1 << 20)
    head, _, rest = bytes(data).partition(b"\r\n\r\n")
    chunked = b"transfer-encoding: chunked" in head.lower()
    length = None
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    body = bytearray(rest)
    while True:
        if chunked and body.endswith(b"\r\n0\r\n\r\n"):
            break
        if length is not None and len(body) >= length:
            break
        chunk = s.recv(1 << 20)
        if not chunk:
            break
        body += chunk
    s.close()
    print(head.split(b"\r\n")[0].decode(), len(body), body.count(b"|") // 4)


if __name__ == "__main__":
    if sys.argv[1] == "capture":
        capture(sys.argv[2], sys.argv[4:])
    else:
        send(int(sys.argv[2]), sys.argv[3])
