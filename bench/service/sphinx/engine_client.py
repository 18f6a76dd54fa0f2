#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The benchmark's client of sphinxsearch (SphinxQL over the MySQL protocol) and of the service.

  load PORT KEYWORDS CLIENTS SECONDS LIMIT   one connection per client, each asking for random
                                             keywords of the file in a loop; one summary line
  rows PORT INDEX KEYWORDS LIMIT OUT         the hashes the engine returns for each keyword
  service-rows URL KEYWORDS LIMIT OUT        the same from the service
  compare ENGINE SERVICE                     which keywords' row lists differ, and how
  long PORT INDEX KEYWORD LIMIT              seconds to the last byte of one reply, and its rows

Standard library only. The engine asks for no password on its SphinxQL port; every length read
from it is checked against what was received.
"""

import multiprocessing
import random
import re
import socket
import struct
import sys
import threading
import time
import urllib.request

MAX_PACKET = 1 << 24


class EngineError(Exception):
    pass


class Connection:
    """One SphinxQL connection: a blocking socket and a receive buffer."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=120)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buf = bytearray()
        self.pos = 0
        self.packet()  # the greeting
        caps = 0x0001 | 0x0200 | 0x8000  # long password, protocol 4.1, secure connection
        reply = struct.pack("<IIB23x", caps, MAX_PACKET, 33) + b"bench\0" + b"\0"
        self.send(reply, 1)
        if self.packet()[0] == 0xFF:
            raise EngineError("login refused")

    def send(self, payload, seq=0):
        self.sock.sendall(struct.pack("<I", len(payload))[:3] + bytes([seq]) + payload)

    def fill(self, n):
        while len(self.buf) - self.pos < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise EngineError("connection closed")
            if self.pos:
                del self.buf[: self.pos]
                self.pos = 0
            self.buf += chunk

    def packet(self):
        self.fill(4)
        n = self.buf[self.pos] | self.buf[self.pos + 1] << 8 | self.buf[self.pos + 2] << 16
        self.pos += 4
        self.fill(n)
        data = bytes(self.buf[self.pos : self.pos + n])
        self.pos += n
        if not data:
            raise EngineError("empty packet")
        return data

    def query(self, sql, keep=None):
        """Runs one statement; returns the rows' column `keep` (or the number of rows)."""
        self.send(b"\x03" + sql.encode())
        return self.result(keep)

    def result(self, keep=None):
        first = self.packet()
        if first[0] == 0xFF:
            raise EngineError(first[9:].decode(errors="replace") if len(first) > 9 else "error")
        if first[0] == 0x00:
            return []
        while self.packet()[0] != 0xFE:  # column definitions
            pass
        rows = []
        count = 0
        while True:
            p = self.packet()
            if p[0] == 0xFE and len(p) < 9:
                return rows if keep is not None else count
            count += 1
            if keep is not None:
                rows.append(column(p, keep))


def column(row, index):
    """The `index`th length-encoded string of a row packet."""
    i = 0
    for k in range(index + 1):
        if i >= len(row):
            raise EngineError("short row")
        lead = row[i]
        if lead < 0xFB:
            n, i = lead, i + 1
        elif lead == 0xFC:
            n, i = struct.unpack_from("<H", row, i + 1)[0], i + 3
        elif lead == 0xFD:
            n, i = int.from_bytes(row[i + 1 : i + 4], "little"), i + 4
        else:
            raise EngineError("unexpected column")
        if i + n > len(row):
            raise EngineError("short row")
        if k == index:
            return row[i : i + n].decode()
        i += n
    raise EngineError("short row")


def match_expression(keyword):
    """The engine's query for a substring search: a Latin word through its infixes, anything
    else as a phrase of its tokens (Chinese one character a token)."""
    escaped = re.sub(r'([\\()|\-!@~"&/^$=<*])', r"\\\1", keyword)
    if re.fullmatch(r"[0-9A-Za-z]+", keyword):
        return "*" + escaped + "*"
    return '"' + escaped + '"'


def sql_for(index, keyword, limit, columns="id"):
    quoted = match_expression(keyword).replace("\\", "\\\\").replace("'", "\\'")
    return (
        f"SELECT {columns} FROM {index} WHERE MATCH('{quoted}') ORDER BY id ASC"
        f" LIMIT {limit} OPTION max_matches={limit}, ranker=none"
    )


def read_keywords(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.rstrip("\n")]


def load_worker(port, keywords, clients, seconds, limit, seed, out):
    latencies, errors = [], [0]
    first_error = []
    lock = threading.Lock()

    def failed(e):
        with lock:
            errors[0] += 1
            if not first_error:
                first_error.append(f"{type(e).__name__}: {e}")

    deadline = time.monotonic() + seconds

    def run(k):
        rng = random.Random(seed * 1000 + k)
        mine = []
        conn = None
        while time.monotonic() < deadline:
            if conn is None:
                try:
                    conn = Connection(port)
                except (OSError, EngineError) as e:
                    failed(e)
                    time.sleep(0.01)
                    continue
            sql = sql_for("catalogue", rng.choice(keywords), limit, "id, size, hash, actor, extra, name")
            t0 = time.monotonic()
            try:
                conn.query(sql)
            except (OSError, EngineError) as e:
                failed(e)
                conn = None
                continue
            mine.append(time.monotonic() - t0)
        with lock:
            latencies.extend(mine)

    threads = [threading.Thread(target=run, args=(k,)) for k in range(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    out.put((latencies, errors[0], first_error))


def load(port, keywords_path, clients, seconds, limit):
    keywords = read_keywords(keywords_path)
    # Two processes, so that the client's own interpreter lock is not what is measured.
    procs = min(2, clients)
    out = multiprocessing.Queue()
    workers = []
    for w in range(procs):
        n = clients // procs + (1 if w < clients % procs else 0)
        p = multiprocessing.Process(target=load_worker, args=(port, keywords, n, seconds, limit, w, out))
        p.start()
        workers.append(p)
    latencies, errors = [], 0
    for _ in workers:
        got, bad, why = out.get()
        latencies.extend(got)
        errors += bad
        for line in why:
            print("engine error:", line, file=sys.stderr)
    for p in workers:
        p.join()
    latencies.sort()
    n = len(latencies)
    if n == 0:
        print(f"engine-summary requests=0 rps=0 mean_ms=0 p99_ms=0 errors={errors}")
        return 1
    p99 = latencies[min(n - 1, int(n * 0.99))]
    print(
        f"engine-summary requests={n} rps={n / seconds:.1f} mean_ms={1000 * sum(latencies) / n:.2f}"
        f" p99_ms={1000 * p99:.2f} errors={errors}"
    )
    return 0


def rows(port, index, keywords_path, limit, out_path):
    conn = Connection(port)
    with open(out_path, "w", encoding="utf-8") as out:
        for keyword in read_keywords(keywords_path):
            try:
                hashes = conn.query(sql_for(index, keyword, limit, "id, hash"), keep=1)
                out.write(keyword + "\t" + " ".join(hashes) + "\n")
            except EngineError as e:
                out.write(keyword + "\t!" + str(e).replace("\n", " ") + "\n")
    return 0


REQUEST = (
    '<?xml version="1.0"?>\r\n<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"'
    ' xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
    '<SOAP-ENV:Body xmlns:NS1="urn:yxServiceIntf-IyxService"><NS1:search>'
    '<SKeyWord xsi:type="xsd:string">{}</SKeyWord><uName xsi:type="xsd:string"></uName>'
    '<uPass xsi:type="xsd:string"></uPass></NS1:search></SOAP-ENV:Body></SOAP-ENV:Envelope>'
)


def service_rows(url, keywords_path, limit, out_path):
    from html import unescape
    from xml.sax.saxutils import escape

    with open(out_path, "w", encoding="utf-8") as out:
        for keyword in read_keywords(keywords_path):
            body = REQUEST.format(escape(keyword)).encode()
            req = urllib.request.Request(url, data=body, headers={"Content-Type": "text/xml"})
            with urllib.request.urlopen(req, timeout=120) as r:
                text = r.read().decode()
            m = re.search(r"<return[^>]*>(.*)</return>", text, re.S)
            lines = unescape(m.group(1)).splitlines() if m else []
            hashes = [line.split("|")[1] for line in lines if line.count("|") >= 4][:limit]
            out.write(keyword + "\t" + " ".join(hashes) + "\n")
    return 0


def compare(engine_path, service_path):
    def read(path):
        with open(path, encoding="utf-8") as f:
            return [line.rstrip("\n").split("\t", 1) for line in f]

    engine, service = read(engine_path), read(service_path)
    same, differ = 0, []
    for (k, e), (k2, s) in zip(engine, service):
        if k != k2:
            raise SystemExit("the two lists are of different keywords")
        if e == s:
            same += 1
            continue
        if e.startswith("!"):
            why = "the engine refused it: " + e[1:]
        else:
            ev, sv = e.split(), s.split()
            why = (
                f"engine {len(ev)} rows, service {len(sv)}; only the engine's: {len(set(ev) - set(sv))},"
                f" only the service's: {len(set(sv) - set(ev))}"
            )
            if set(ev) == set(sv):
                why += " (same rows, another order)"
        differ.append((k, why))
    print(f"row lists: {same} of {len(engine)} keywords the same, {len(differ)} differ")
    for k, why in differ[:20]:
        print(f"  {k!r}: {why}")
    return 0


def long_reply(port, index, keyword, limit):
    """Seconds from sending to the last byte, then the rows counted in the bytes received."""
    conn = Connection(port)
    sql = sql_for(index, keyword, limit, "id, size, hash, actor, extra, name")
    payload = b"\x03" + sql.encode()
    t0 = time.monotonic()
    conn.send(payload)
    # The reply ends with an end-of-rows packet (0xFE, five bytes); the bytes are only looked at
    # after the clock stops, where a row that happened to end like one would show as a short count.
    data = bytearray()
    while True:
        chunk = conn.sock.recv(1 << 20)
        if not chunk:
            raise EngineError("connection closed")
        data += chunk
        if len(data) >= 9 and data[-9:-6] == b"\x05\x00\x00" and data[-5] == 0xFE:
            break
        if len(data) >= 4 and data[0] == 0xFF and len(data) >= 4 + int.from_bytes(data[:3], "little"):
            raise EngineError(data[13:].decode(errors="replace"))
    seconds = time.monotonic() - t0
    conn.buf, conn.pos = data, 0
    n = conn.result()
    print(f"{seconds:.3f} {n} {len(data)}")
    return 0


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    cmd, args = argv[1], argv[2:]
    if cmd == "load" and len(args) == 5:
        return load(int(args[0]), args[1], int(args[2]), float(args[3]), int(args[4]))
    if cmd == "rows" and len(args) == 5:
        return rows(int(args[0]), args[1], args[2], int(args[3]), args[4])
    if cmd == "service-rows" and len(args) == 4:
        return service_rows(args[0], args[1], int(args[2]), args[3])
    if cmd == "compare" and len(args) == 2:
        return compare(args[0], args[1])
    if cmd == "long" and len(args) == 4:
        return long_reply(int(args[0]), args[1], args[2], int(args[3]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
