#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The terminal search as a whole process against the reference service with its demo
# catalogue, beside the same request made by curl and decoded by iconv, in the same run:
# ten runs of each, interleaved, wall time of each process (pipeline) from start to end.
#   bash bench/cli_bench.sh [build-dir] [keyword] [runs] [lines]
# With LINES, a server that answers every search with a generated reply of that many lines
# (UTF-8, as the service sends it) stands in for the service.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
keyword="${2:-卓别林}"
runs="${3:-10}"
lines="${4:-}"
cmake --build "$build" --target xiyingxia-cli xiyingxia-service xiyingxia-gen-reply >/dev/null

work="$(mktemp -d)"
if [ -n "$lines" ]; then
  "$build/bench/xiyingxia-gen-reply" --lines "$lines" --format reply-utf8 --out "$work/reply.xml"
  python3 - "$work/reply.xml" > "$work/svc.out" 2> "$work/svc.err" <<'PY' &
import http.server, sys
reply = open(sys.argv[1], "rb").read()
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.send_response(200)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print("listening on 127.0.0.1:%d" % server.server_address[1], flush=True)
server.serve_forever()
PY
else
  "$build/src/service/xiyingxia-service" --port 0 > "$work/svc.out" 2> "$work/svc.err" &
fi
svc=$!
trap 'kill "$svc" 2>/dev/null || true; wait "$svc" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do grep -q listening "$work/svc.out" 2>/dev/null && break; sleep 0.1; done
host="$(sed -n 's/.*listening on \([^ ]*\).*/\1/p' "$work/svc.out" | head -1)"
[ -n "$host" ] || { echo "the service did not start"; cat "$work/svc.err"; exit 1; }

# The request body the program sends for the keyword, for curl to send as it is.
python3 - "$keyword" > "$work/request.xml" <<'PY'
import sys
kw = sys.argv[1].replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
sys.stdout.write('<?xml version="1.0"?>\r\n<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/"><SOAP-ENV:Body xmlns:NS1="urn:yxServiceIntf-IyxService" SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><NS1:search><SKeyWord xsi:type="xsd:string">' + kw + '</SKeyWord><uName xsi:type="xsd:string"></uName><uPass xsi:type="xsd:string"></uPass></NS1:search></SOAP-ENV:Body></SOAP-ENV:Envelope>')
PY

ours="'$build/src/cli/xiyingxia-cli' search '$keyword' --tsv --service '$host' > /dev/null"
anchor="curl -s --data-binary @'$work/request.xml' -H 'Content-Type: application/x-www-form-urlencoded' 'http://$host/qvodabmservice.dll/soap/IyxService' | iconv -f UTF-8 -t GB18030 > /dev/null"
rows="$("$build/src/cli/xiyingxia-cli" search "$keyword" --tsv --service "$host" | wc -l)"

python3 - "$runs" "$ours" "$anchor" "$rows" <<'PY'
import statistics, subprocess, sys, time
runs, ours, anchor, rows = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
times = {"ours": [], "anchor": []}
for _ in range(runs):
    for name, command in (("ours", ours), ("anchor", anchor)):
        start = time.perf_counter()
        subprocess.run(["sh", "-c", command], check=True)
        times[name].append(time.perf_counter() - start)
o, a = statistics.median(times["ours"]), statistics.median(times["anchor"])
print(f"rows: {rows}")
print(f"xiyingxia-cli search --tsv:  median {o*1000:.1f} ms  (min {min(times['ours'])*1000:.1f}, max {max(times['ours'])*1000:.1f})")
print(f"curl | iconv:               median {a*1000:.1f} ms  (min {min(times['anchor'])*1000:.1f}, max {max(times['anchor'])*1000:.1f})")
print(f"ratio of medians, ours / curl | iconv: {o/a:.2f}")
PY
