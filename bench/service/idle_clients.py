#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Holds idle kept-alive connections and slow clients open against the service.

    idle_clients.py PORT IDLE SLOW SECONDS

Opens IDLE connections that each make one search and then stay open without a word, and SLOW
connections that send one header line a second and never finish their request (each one that
the service closes is opened again). Prints "ready" once all are open, then holds them for
SECONDS and prints how many of each were still open and how many slow ones were closed.
"""
import socket
import sys
import time

PATH = "/qvodabmservice.dll/soap/IyxService"
BODY = ('<?xml version="1.0"?>\r\n<SOAP-ENV:Envelope'
        ' xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"'
        ' xmlns:xsd="http://www.w3.org/2001/XMLSchema"'
        ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
        ' xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/">'
        '<SOAP-ENV:Body xmlns:NS1="urn:yxServiceIntf-IyxService"'
        ' SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">'
        '<NS1:search><SKeyWord xsi:type="xsd:string">konitor</SKeyWord>'
        '<uName xsi:type="xsd:string"></uName><uPass xsi:type="xsd:string"></uPass>'
        '</NS1:search></SOAP-ENV:Body></SOAP-ENV:Envelope>').encode()
REQUEST = (f"POST {PATH} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n"
           f"Content-Length: {len(BODY)}\r\n\r\n").encode() + BODY


def read_reply(sock):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = sock.recv(65536)
        if not chunk:
            raise RuntimeError("closed before the reply")
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    while len(body) < length:
        chunk = sock.recv(65536)
        if not chunk:
            raise RuntimeError("closed in the reply")
        body += chunk
    if not head.startswith(b"HTTP/1.1 200"):
        raise RuntimeError(head.split(b"\r\n")[0].decode())


def slow_client(port):
    s = socket.create_connection(("127.0.0.1", port))
    s.setblocking(False)
    s.send(f"POST {PATH} HTTP/1.1\r\n".encode())
    return s


def main():
    port, idle_count, slow_count, seconds = (int(a) for a in sys.argv[1:5])
    idle = []
    for _ in range(idle_count):
        s = socket.create_connection(("127.0.0.1", port))
        s.sendall(REQUEST)
        read_reply(s)
        idle.append(s)
    slow = [slow_client(port) for _ in range(slow_count)]
    print("ready", flush=True)
    reopened = 0
    end = time.monotonic() + seconds
    line = 0
    while time.monotonic() < end:
        time.sleep(1)
        line += 1
        for i, s in enumerate(slow):
            try:
                s.recv(65536)  # a 408 or the end: the service has given up on this one
                answered = True
            except BlockingIOError:
                answered = False
            except OSError:
                answered = True
            if not answered:
                try:
                    s.send(f"X-Slow-{line}: one line a second\r\n".encode())
                except OSError:
                    answered = True
            if answered:
                reopened += 1
                s.close()
                slow[i] = slow_client(port)
    still_open = 0
    for s in idle:
        s.setblocking(False)
        try:
            s.recv(1)  # data or the end: no longer idle and open
        except BlockingIOError:
            still_open += 1
        except OSError:
            pass
    print(f"held idle={still_open}/{idle_count} slow_reopened={reopened}", flush=True)


if __name__ == "__main__":
    main()
