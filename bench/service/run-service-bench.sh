#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The reference service on a catalogue of 1,000,000 generated entries, each figure beside its
# anchor measured in the same run:
#   throughput  wrk for DURATION s at 4, 64 and 512 connections, one-word searches; the sqlite3
#               shell running the same 2,000 searches on the same file; a fresh curl search
#               while the 512 connections run, and one with the service idle
#   idle        2,000 idle kept-alive connections and 100 slow clients: curl searches and the
#               service's anonymous memory before and during
#   big         ten 1,000,000-row replies on new connections, asked with the request bytes that
#               xiyingxia-cli writes (captured once, then sent again) and by curl: resident
#               memory after each
#   all         all three (the default)
# RUNS (default 3) repeats throughput; DURATION (default 30) is each wrk run in seconds.
# Hold the machine while it runs: flock /tmp/xyx-cpu.lock bash bench/service/run-service-bench.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
what="${1:-all}"
duration="${DURATION:-30}"
runs="${RUNS:-3}"

. bench/lib.sh
build_bench_tools xiyingxia-gen-reply xiyingxia-service xiyingxia-cli
data=build/bench-data
gen=build/bench/bench/xiyingxia-gen-reply
service=build/bench/src/service/xiyingxia-service
cli=build/bench/src/cli/xiyingxia-cli
db="$data/catalogue-1m.sqlite"
if [ ! -s "$db" ]; then
  "$gen" --lines 1000000 --format catalogue --out "$data/catalogue-1m.tsv"
  "$service" --db "$db" --import "$data/catalogue-1m.tsv" --build-only
fi
"$gen" --lines 2000 --format keywords --out "$data/keywords.txt"
LC_ALL=C awk -v limit=1000 -f bench/service/anchor-queries.awk "$data/keywords.txt" \
  > "$data/anchor.sql"

port=18090
path=/qvodabmservice.dll/soap/IyxService
url="http://127.0.0.1:$port$path"
svc=""
stop_service() {
  if [ -n "$svc" ]; then kill "$svc" 2>/dev/null || true; wait "$svc" 2>/dev/null || true; fi
  svc=""
}
trap stop_service EXIT
start_service() {  # start_service [options...]
  "$service" --db "$db" --port "$port" "$@" > "$data/service.log" 2>&1 &
  svc=$!
  for _ in $(seq 100); do grep -q listening "$data/service.log" && return; sleep 0.1; done
  cat "$data/service.log" >&2
  exit 1
}
status_kb() { awk -v f="$1:" '$1 == f { print $2 }' "/proc/$svc/status"; }

# The client's search call for a keyword, in a file for curl.
request_file() {
  printf '<?xml version="1.0"?>\r\n<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/"><SOAP-ENV:Body xmlns:NS1="urn:yxServiceIntf-IyxService" SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><NS1:search><SKeyWord xsi:type="xsd:string">%s</SKeyWord><uName xsi:type="xsd:string"></uName><uPass xsi:type="xsd:string"></uPass></NS1:search></SOAP-ENV:Body></SOAP-ENV:Envelope>' "$1" > "$2"
}
request_file konitor "$data/request.xml"
request_file "" "$data/request-all.xml"
curl_search() {  # prints milliseconds for one search on a new connection
  curl -s -o /dev/null -w '%{http_code} %{time_total}\n' -H 'Content-Type: application/x-www-form-urlencoded' \
    --data-binary @"$1" "$url" | awk '$1 != 200 { print "status " $1; exit 1 } { printf "%.1f\n", $2 * 1000 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

throughput() {
  local run="$1"
  start_service
  curl_search "$data/request.xml" >/dev/null
  local idle_ms
  idle_ms=$(for _ in 1 2 3 4 5; do curl_search "$data/request.xml"; done | median)
  local t0 t1 anchor_qps
  t0=$(date +%s.%N)
  sqlite3 "$db" < "$data/anchor.sql" > /dev/null
  t1=$(date +%s.%N)
  anchor_qps=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", 2000 / (b - a) }')
  local base=""
  for c in 4 64 512; do
    KEYWORDS="$data/keywords.txt" wrk -t2 -c"$c" -d"${duration}s" -s bench/service/search.lua \
      "$url" > "$data/wrk-$c.txt" &
    local wrkpid=$!
    local fresh=""
    if [ "$c" = 512 ]; then
      sleep $((duration / 3))
      fresh=$(for _ in 1 2 3 4 5; do curl_search "$data/request.xml"; sleep 1; done | sort -n | tr '\n' ' ')
    fi
    wait "$wrkpid"
    local line rps mean p99 timeouts errors
    line=$(grep wrk-summary "$data/wrk-$c.txt")
    rps=$(sed 's/.* rps=\([^ ]*\).*/\1/' <<<"$line")
    mean=$(sed 's/.* mean_ms=\([^ ]*\).*/\1/' <<<"$line")
    p99=$(sed 's/.* p99_ms=\([^ ]*\).*/\1/' <<<"$line")
    timeouts=$(sed 's/.* timeouts=\([^ ]*\).*/\1/' <<<"$line")
    errors=$(sed 's/.*connect_errors=\([^ ]*\) read_errors=\([^ ]*\) status_errors=\([^ ]*\).*/\1+\2+\3/' <<<"$line")
    [ -z "$base" ] && base="$rps"
    printf 'run %s  %3d connections: %7.1f searches/s (%.2f of 4 connections, %.2f of the sqlite3 shell)  mean %6.2f ms  p99 %7.2f ms (%.2f x mean)  time-outs %s  errors %s\n' \
      "$run" "$c" "$rps" "$(awk -v a="$rps" -v b="$base" 'BEGIN { print a / b }')" \
      "$(awk -v a="$rps" -v b="$anchor_qps" 'BEGIN { print a / b }')" "$mean" "$p99" \
      "$(awk -v a="$p99" -v b="$mean" 'BEGIN { print a / b }')" "$timeouts" "$errors"
    if [ -n "$fresh" ]; then
      echo "run $run  fresh curl searches during the 512-connection run: $fresh ms (idle service: $idle_ms ms)"
    fi
  done
  echo "run $run  sqlite3 shell, the same 2,000 searches on the same file: $anchor_qps searches/s"
  stop_service
}

idle() {
  start_service
  curl_search "$data/request.xml" >/dev/null
  local before_anon before_ms
  before_anon=$(status_kb RssAnon)
  before_ms=$(for _ in 1 2 3 4 5; do curl_search "$data/request.xml"; done | median)
  python3 bench/service/idle_clients.py "$port" 2000 100 25 > "$data/idle.txt" &
  local holder=$!
  for _ in $(seq 300); do grep -q ready "$data/idle.txt" 2>/dev/null && break; sleep 0.1; done
  sleep 2
  local during max_anon=0 anon
  during=$(for _ in $(seq 10); do
    curl_search "$data/request.xml"
    anon=$(status_kb RssAnon)
    echo "$anon" >> "$data/idle-anon.txt"
    sleep 1.5
  done | sort -n | tr '\n' ' ')
  max_anon=$(sort -n "$data/idle-anon.txt" | tail -1)
  rm -f "$data/idle-anon.txt"
  wait "$holder"
  echo "idle: 2,000 idle kept-alive connections + 100 slow clients: $(tail -1 "$data/idle.txt")"
  echo "idle: curl searches during: $during ms (median before, service idle: $before_ms ms)"
  echo "idle: RssAnon before $before_anon kB, highest during $max_anon kB, growth $(( (max_anon - before_anon) / 1024 )) MB"
  stop_service
}

big() {
  # The client itself refuses a reply of this size (its body cap), so its request is captured
  # and sent again byte for byte.
  python3 bench/service/client_request.py capture "$data/client-request.txt" -- \
    "$cli" search "" --service "127.0.0.1:{port}"
  for way in client curl; do
    start_service --limit 1000000
    local first_rss="" first_anon="" rss anon line=""
    local t0 t1
    t0=$(date +%s.%N)
    for i in $(seq 10); do
      if [ "$way" = client ]; then
        python3 bench/service/client_request.py send "$port" "$data/client-request.txt" |
          awk '{ print $NF }' > "$data/rows.txt"
      else
        curl -s -H 'Content-Type: application/x-www-form-urlencoded' \
          --data-binary @"$data/request-all.xml" "$url" | grep -c '|' > "$data/rows.txt" || true
      fi
      rss=$(status_kb VmRSS)
      anon=$(status_kb RssAnon)
      [ -z "$first_rss" ] && first_rss="$rss" && first_anon="$anon"
      line="$line $((rss / 1024))/$((anon / 1024))"
    done
    t1=$(date +%s.%N)
    echo "big ($way, $(cat "$data/rows.txt") rows each, $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", (b - a) / 10 }') s each): VmRSS/RssAnon after each reply (MB):$line"
    echo "big ($way): after the tenth / after the first: VmRSS $(awk -v a="$rss" -v b="$first_rss" 'BEGIN { printf "%.3f", a / b }') ($rss / $first_rss kB), RssAnon $(awk -v a="$anon" -v b="$first_anon" 'BEGIN { printf "%.3f", a / b }') ($anon / $first_anon kB)"
    stop_service
  done
}

case "$what" in
  throughput) for r in $(seq "$runs"); do throughput "$r"; done ;;
  idle) idle ;;
  big) big ;;
  all)
    for r in $(seq "$runs"); do throughput "$r"; done
    idle
    big
    ;;
  *) echo "usage: run-service-bench.sh [throughput|idle|big|all]" >&2; exit 2 ;;
esac
