#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# --add while the service serves: an add of LINES (default 1,000,000) generated entries to a
# served catalogue of as many, on SQLite. The anchors come from the same run:
#   the add's time      against the import of the same file into a new catalogue
#   searches' p99       wrk at CONNECTIONS (default 4) connections during the add, against a
#                       run of DURATION (default 30) s just before it on the same service
# Then the removal of the added entries (a file of their hashes), timed, with wrk running too.
# Hold the machine while it runs: flock /tmp/xyx-cpu.lock bash bench/service/run-update-bench.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
lines="${LINES:-1000000}"
duration="${DURATION:-30}"
connections="${CONNECTIONS:-4}"

. bench/lib.sh
build_bench_tools xiyingxia-gen-reply xiyingxia-service
data=build/bench-data
gen=build/bench/bench/xiyingxia-gen-reply
service=build/bench/src/service/xiyingxia-service
base="$data/catalogue-$lines.tsv"
added="$data/added-$lines.tsv"
[ -s "$base" ] || "$gen" --lines "$lines" --format catalogue --out "$base"
# The same generated entries under other hashes.
[ -s "$added" ] || LC_ALL=C awk -F'\t' 'BEGIN { OFS = "\t" } !/^#/ { $2 = "ADD" $2 } 1' "$base" > "$added"
LC_ALL=C awk -F'\t' '!/^#/ { print $2 }' "$added" > "$data/added-$lines.hashes"
[ -s "$data/keywords.txt" ] || "$gen" --lines 2000 --format keywords --out "$data/keywords.txt"

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

# The anchor: the same file imported into a new catalogue.
rm -f "$data"/update-anchor.sqlite*
t0=$(date +%s.%N)
"$service" --db "$data/update-anchor.sqlite" --import "$added" --build-only 2>/dev/null
t1=$(date +%s.%N)
import_s=$(seconds "$t0" "$t1")
rm -f "$data"/update-anchor.sqlite*

db="$data/update-served.sqlite"
rm -f "$db" "$db-wal" "$db-shm"
"$service" --db "$db" --import "$base" --build-only 2>/dev/null

port=18097
url="http://127.0.0.1:$port/qvodabmservice.dll/soap/IyxService"
"$service" --db "$db" --port "$port" > "$data/update-service.log" 2>&1 &
svc=$!
wrkpid=""
trap 'kill $svc $wrkpid 2>/dev/null || true' EXIT
for _ in $(seq 100); do grep -q listening "$data/update-service.log" && break; sleep 0.1; done

wrk_line() {  # wrk_line FILE: "rps p99 errors"
  local line
  line=$(grep wrk-summary "$1")
  sed 's/.* rps=\([^ ]*\).* p99_ms=\([^ ]*\).*connect_errors=\([^ ]*\) read_errors=\([^ ]*\) status_errors=\([^ ]*\).*/\1 \2 \3+\4+\5/' <<<"$line"
}
search_load() {  # search_load SECONDS OUT
  KEYWORDS="$data/keywords.txt" wrk -t2 -c"$connections" -d"$1s" -s bench/service/search.lua \
    "$url" > "$2"
}

search_load 5 /dev/null
search_load "$duration" "$data/update-before.txt"
read -r rps_before p99_before errors_before < <(wrk_line "$data/update-before.txt")

timed_during_load() {  # timed_during_load NAME OPTION FILE: the change timed under wrk
  KEYWORDS="$data/keywords.txt" wrk -t2 -c"$connections" -d3600s -s bench/service/search.lua \
    "$url" > "$data/update-$1.txt" &
  wrkpid=$!
  sleep 2
  local t0 t1
  t0=$(date +%s.%N)
  "$service" --db "$db" "$2" "$3" 2> "$data/update-$1.log"
  t1=$(date +%s.%N)
  sleep 2
  kill -INT "$wrkpid"
  wait "$wrkpid" || true
  wrkpid=""
  change_s=$(seconds "$t0" "$t1")
  read -r rps p99 errors < <(wrk_line "$data/update-$1.txt")
}

timed_during_load add --add "$added"
add_s=$change_s
echo "import of the $lines-entry file into a new catalogue: $import_s s"
echo "add of the same $lines entries to the served $lines-entry catalogue: $add_s s ($(awk -v a="$add_s" -v b="$import_s" 'BEGIN { printf "%.2f", a / b }') of the import)  [$(cat "$data/update-add.log")]"
echo "searches at $connections connections before: $rps_before/s, p99 $p99_before ms, errors $errors_before"
echo "searches during the add (and 2 s either side): $rps/s, p99 $p99 ms ($(awk -v a="$p99" -v b="$p99_before" 'BEGIN { printf "%.2f", a / b }') of before), errors $errors"

timed_during_load remove --remove "$data/added-$lines.hashes"
echo "removal of the $lines added entries by hash: $change_s s  [$(cat "$data/update-remove.log")]"
echo "searches during the removal: $rps/s, p99 $p99 ms ($(awk -v a="$p99" -v b="$p99_before" 'BEGIN { printf "%.2f", a / b }') of before), errors $errors"
