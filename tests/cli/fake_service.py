#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A search service that answers by the keyword, for the replies the reference service never
sends: a SOAP fault with HTTP 500, an HTML page, control characters in the result lines, no
answer for a long time, a reply that breaks off after 100 of its 10,000 rows.
Prints "listening on 127.0.0.1:PORT" once it serves."""

import http.server
import re
import sys
import time

HEAD = '<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope><SOAP-ENV:Body>'
TAIL = "</SOAP-ENV:Body></SOAP-ENV:Envelope>"
RETURN = '<NS1:searchResponse><return xsi:type="xsd:string">'

REPLIES = {
    "fault": (500, HEAD + "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
              "<faultstring>catalogue\n  busy\x1b[2J</faultstring></SOAP-ENV:Fault>" + TAIL),
    "html": (200, "<html><body>a portal page</body></html>"),
    "controls": (200, HEAD + RETURN +
                 "1024|HASH|act\tor\x1b]0;owned\x07|0|evil\x1b]52;c;Zm9v\x07name\x7f\n"
                 "2048|HASH2|x|0|two\rlines\n</return></NS1:searchResponse>" + TAIL),
    "empty": (200, HEAD + RETURN + "</return></NS1:searchResponse>" + TAIL),
}


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode("utf-8")
        match = re.search(r"<SKeyWord[^>]*>(.*?)</SKeyWord>", body)
        if match and match.group(1) == "slow":
            time.sleep(10)  # longer than the client's time limit
            return
        if match and match.group(1) == "cut":
            rows = "".join("%d|H%d|actor|0|film %d\n" % (1000 + i, i, i) for i in range(10000))
            data = (HEAD + RETURN + rows + "</return></NS1:searchResponse>" + TAIL).encode()
            first = "".join("%d|H%d|actor|0|film %d\n" % (1000 + i, i, i) for i in range(100))
            head = len((HEAD + RETURN + first).encode())
            self.send_response(200)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:head])
            self.wfile.flush()
            self.close_connection = True
            return
        status, reply = REPLIES.get(match.group(1) if match else "", REPLIES["html"])
        data = reply.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print("listening on 127.0.0.1:%d" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    sys.exit(0)
