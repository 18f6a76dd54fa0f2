#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The service beside a dedicated search engine (sphinxsearch 2.2.11, bench/service/sphinx/), both
# over the same 1,000,000 generated entries and the same 2,000 keywords, in the same run:
#   throughput  searches/s and p99 at 4 and 64 clients for the mixed list, its Chinese keywords
#               alone and its Latin ones alone: the service through wrk and search.lua, the
#               engine through engine_client.py (SphinxQL, one connection per client); both
#               return up to 1,000 whole rows in catalogue order
#   long        seconds to the last byte of a 200,000-row reply, a one-character and a
#               three-character keyword ("纹", "斑马纹" over run-long-reply-bench.sh's catalogue);
#               median of RUNS
#   rows        whether each of the 2,000 keywords gives the same row list from both, and why not
#   all         all three (the default)
# DURATION (default 20) is each load run in seconds, RUNS (default 3). SERVICE=path measures
# another build of the service (for a figure before a change).
# Needs Debian's sphinxsearch, which scripts/install-deps.sh leaves out (the tests do not use it):
#   apt-get install -y sphinxsearch
# Hold the machine while it runs:
#   flock /tmp/xyx-cpu.lock bash bench/service/run-engine-bench.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
what="${1:-all}"
duration="${DURATION:-20}"
runs="${RUNS:-3}"
limit=1000

for tool in indexer searchd wrk curl python3; do
  command -v "$tool" >/dev/null || { echo "run-engine-bench: $tool is missing (apt-get install -y sphinxsearch wrk curl)" >&2; exit 1; }
done
. bench/lib.sh
build_bench_tools xiyingxia-gen-reply xiyingxia-service
data="$(pwd)/build/bench-data"
gen=build/bench/bench/xiyingxia-gen-reply
service="${SERVICE:-build/bench/src/service/xiyingxia-service}"
client=bench/service/sphinx/engine_client.py
db="$data/catalogue-1m.sqlite"
tsv="$data/catalogue-1m.tsv"
if [ ! -s "$tsv" ]; then "$gen" --lines 1000000 --format catalogue --out "$tsv"; fi
if [ ! -s "$db" ]; then "$service" --db "$db" --import "$tsv" --build-only; fi
# The long replies' catalogue, as run-long-reply-bench.sh makes it.
zebra_tsv="$data/zebra-220k.tsv"
zebra_db="$data/zebra-220k.sqlite"
make_zebra_catalogue "$zebra_tsv"
if [ ! -s "$zebra_db" ]; then "$service" --db "$zebra_db" --import "$zebra_tsv" --build-only; fi
"$gen" --lines 2000 --format keywords --out "$data/keywords.txt"
LC_ALL=C grep -a '^[0-9A-Za-z]*$' "$data/keywords.txt" > "$data/keywords-latin.txt"
LC_ALL=C grep -av '^[0-9A-Za-z]*$' "$data/keywords.txt" > "$data/keywords-chinese.txt"

# The engine's index, built again when a catalogue is newer than it. Each line becomes: position,
# name, actor, size, hash, extra (the import's fifth field, "0" when absent); the generated files
# have no comment or malformed line, so the position is the line number as in the service.
engine_dir="$data/sphinx"
mkdir -p "$engine_dir"
engine_port=19306
conf="$engine_dir/sphinx.conf"
sed -e "s|@DIR@|$engine_dir|g" -e "s|@PORT@|$engine_port|g" \
  -e "s|@CATALOGUE_COMMAND@|cat $engine_dir/catalogue.tsv|" \
  -e "s|@ZEBRA_COMMAND@|cat $engine_dir/zebra.tsv|" \
  bench/service/sphinx/sphinx.conf.in > "$conf"
to_engine() {
  awk -F '\t' '{ printf "%d\t%s\t%s\t%s\t%s\t%s\n", NR, $4, $3, $1, $2, ($5 == "" ? "0" : $5) }' "$1"
}
if [ ! -s "$engine_dir/catalogue.spa" ] || [ "$tsv" -nt "$engine_dir/catalogue.spa" ] ||
   [ "$zebra_tsv" -nt "$engine_dir/zebra.spa" ]; then
  to_engine "$tsv" > "$engine_dir/catalogue.tsv"
  to_engine "$zebra_tsv" > "$engine_dir/zebra.tsv"
  t0=$(date +%s.%N)
  indexer --config "$conf" --all --quiet
  echo "engine: indexed both catalogues in $(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }') s"
  rm -f "$engine_dir/catalogue.tsv" "$engine_dir/zebra.tsv"
fi

port=18094
url="http://127.0.0.1:$port/qvodabmservice.dll/soap/IyxService"
svc=""
engine=""
stop_all() {
  if [ -n "$svc" ]; then kill "$svc" 2>/dev/null || true; wait "$svc" 2>/dev/null || true; fi
  if [ -n "$engine" ]; then searchd --config "$conf" --stopwait >/dev/null 2>&1 || true; fi
  svc=""
  engine=""
}
trap stop_all EXIT
start_service() {  # start_service DB [options...]
  local file="$1"
  shift
  "$service" --db "$file" --port "$port" "$@" > "$data/engine-bench-service.log" 2>&1 &
  svc=$!
  for _ in $(seq 100); do grep -q listening "$data/engine-bench-service.log" && return; sleep 0.1; done
  cat "$data/engine-bench-service.log" >&2
  exit 1
}
stop_service() { kill "$svc"; wait "$svc" 2>/dev/null || true; svc=""; }
start_engine() {
  searchd --config "$conf" >/dev/null
  engine=1
  for _ in $(seq 100); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $engine_port), 1)" 2>/dev/null && return
    sleep 0.1
  done
  echo "run-engine-bench: searchd did not start (see $engine_dir/searchd.log)" >&2
  exit 1
}
stop_engine() { searchd --config "$conf" --stopwait >/dev/null 2>&1 || true; engine=""; }
field() { sed "s/.* $1=\\([^ ]*\\).*/\\1/" <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

throughput() {
  start_service "$db"
  start_engine
  for list in keywords keywords-chinese keywords-latin; do
    local name=${list#keywords-}
    [ "$name" = keywords ] && name=mixed
    for c in 4 64; do
      local ours theirs
      ours=$(KEYWORDS="$data/$list.txt" wrk -t2 -c"$c" -d"${duration}s" -s bench/service/search.lua \
        "$url" | grep wrk-summary)
      theirs=$(python3 "$client" load "$engine_port" "$data/$list.txt" "$c" "$duration" "$limit")
      printf '%-7s %2d clients: service %7.1f searches/s p99 %7.2f ms (errors %s) | engine %7.1f searches/s p99 %7.2f ms (errors %s) | %5.2fx the rate, %5.2fx the p99\n' \
        "$name" "$c" "$(field rps "$ours")" "$(field p99_ms "$ours")" \
        "$(field timeouts "$ours")+$(sed 's/.*connect_errors=\([^ ]*\) read_errors=\([^ ]*\) status_errors=\([^ ]*\).*/\1+\2+\3/' <<<"$ours")" \
        "$(field rps "$theirs")" "$(field p99_ms "$theirs")" "$(field errors "$theirs")" \
        "$(ratio "$(field rps "$ours")" "$(field rps "$theirs")")" \
        "$(ratio "$(field p99_ms "$ours")" "$(field p99_ms "$theirs")")"
    done
  done
  stop_engine
  stop_service
}

long() {
  start_service "$zebra_db" --limit 1000000
  start_engine
  local k
  for k in 纹 斑马纹; do
    printf '<?xml version="1.0"?>\r\n<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><SOAP-ENV:Body xmlns:NS1="urn:yxServiceIntf-IyxService"><NS1:search><SKeyWord xsi:type="xsd:string">%s</SKeyWord><uName xsi:type="xsd:string"></uName><uPass xsi:type="xsd:string"></uPass></NS1:search></SOAP-ENV:Body></SOAP-ENV:Envelope>' "$k" > "$data/engine-bench-request.xml"
    curl -s -o "$data/engine-bench-reply.xml" --data-binary @"$data/engine-bench-request.xml" "$url"
    local rows ours theirs engine_rows
    rows=$(grep -c '|' "$data/engine-bench-reply.xml" || true)
    python3 "$client" long "$engine_port" zebra "$k" 1000000 >/dev/null  # warm-up
    ours=$(for _ in $(seq "$runs"); do
             curl -s -o /dev/null -w '%{time_total}\n' --data-binary @"$data/engine-bench-request.xml" "$url"
           done | median)
    theirs=$(for _ in $(seq "$runs"); do python3 "$client" long "$engine_port" zebra "$k" 1000000; done |
               sort -n | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }')
    engine_rows=$(awk '{ print $2 }' <<<"$theirs")
    printf 'long reply "%s": service %d rows in %.3f s | engine %d rows in %.3f s | %.2fx the engine'"'"'s time\n' \
      "$k" "$rows" "$ours" "$engine_rows" "$(awk '{ print $1 }' <<<"$theirs")" \
      "$(ratio "$ours" "$(awk '{ print $1 }' <<<"$theirs")")"
  done
  stop_engine
  stop_service
}

rows() {
  start_service "$db"
  start_engine
  python3 "$client" rows "$engine_port" catalogue "$data/keywords.txt" "$limit" "$data/engine-rows.txt"
  python3 "$client" service-rows "$url" "$data/keywords.txt" "$limit" "$data/service-rows.txt"
  python3 "$client" compare "$data/engine-rows.txt" "$data/service-rows.txt"
  stop_engine
  stop_service
}

case "$what" in
  throughput) throughput ;;
  long) long ;;
  rows) rows ;;
  all) throughput; long; rows ;;
  *) echo "usage: run-engine-bench.sh [throughput|long|rows|all]" >&2; exit 2 ;;
esac
