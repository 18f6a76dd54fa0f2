#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Two builds of the service on the same SQLite catalogue, interleaved, so that a change can be
# judged against the machine's noise: wrk at 4 connections, one-word keywords, ROUNDS (default
# 3) rounds of DURATION (default 20) s for each. Needs the catalogue and keywords that
# run-service-bench.sh makes.
#   flock /tmp/xyx-cpu.lock bash bench/service/ab-service.sh OLD_BINARY NEW_BINARY
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -eq 2 ] || { echo "usage: ab-service.sh OLD_BINARY NEW_BINARY" >&2; exit 2; }
db=build/bench-data/catalogue-1m.sqlite
keywords=build/bench-data/keywords.txt
[ -s "$db" ] && [ -s "$keywords" ] || { echo "run bench/service/run-service-bench.sh first" >&2; exit 1; }
url=http://127.0.0.1:18095/qvodabmservice.dll/soap/IyxService
log="$(mktemp)"
pid=""
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; rm -f "$log"' EXIT
for round in $(seq "${ROUNDS:-3}"); do
  for which in old new; do
    binary="$1"
    [ "$which" = new ] && binary="$2"
    "$binary" --db "$db" --port 18095 > "$log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do grep -q listening "$log" && break; sleep 0.1; done
    KEYWORDS="$keywords" wrk -t2 -c4 -d"${DURATION:-20}s" -s bench/service/search.lua "$url" |
      grep wrk-summary | sed "s/^wrk-summary/round $round $which/"
    kill "$pid"
    wait "$pid" || true
    pid=""
  done
done
