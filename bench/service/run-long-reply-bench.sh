#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Long replies: a catalogue of 220,000 entries, 200,000 of them with "斑马纹" in the name and all
# with "Film", served from SQLite and from PostgreSQL. curl asks for each keyword with
# --limit 1000000 and reads the reply to its last byte; the figure is the median of RUNS
# (default 3) after one warm-up, with the rows, the bytes and the cost per row. "斑马" and "纹"
# give the same 200,000 rows as "斑马纹" through a scan (too short for a trigram), so the cost per
# row of a three-character keyword is compared with theirs; "Film" gives every entry.
# Then the plans PostgreSQL chooses for later pages (EXPLAIN ANALYZE).
# SERVICE=path runs another build of the service (for a figure before a change).
# Hold the machine while it runs: flock /tmp/xyx-cpu.lock bash bench/service/run-long-reply-bench.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${RUNS:-3}"
bindir=/usr/lib/postgresql/15/bin

. bench/lib.sh
build_bench_tools xiyingxia-service
service="${SERVICE:-build/bench/src/service/xiyingxia-service}"
data=build/bench-data
tsv="$data/zebra-220k.tsv"
db="$data/zebra-220k.sqlite"
make_zebra_catalogue "$tsv"
"$service" --db "$db" --import "$tsv" --build-only 2>&1 | sed 's/^/sqlite import: /'

work="$(mktemp -d /tmp/xyx-long-bench-XXXXXX)"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
svc=""
cleanup() {
  if [ -n "$svc" ]; then kill "$svc" 2>/dev/null || true; wait "$svc" 2>/dev/null || true; fi
  if [ -f "$work/data/postmaster.pid" ]; then
    "${run_as[@]}" "$bindir/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

pg_port=15798
"${run_as[@]}" "$bindir/initdb" -D "$work/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 \
  --no-sync >/dev/null
"${run_as[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w -o \
  "-p $pg_port -k $work -c listen_addresses='' -c shared_buffers=256MB" start >/dev/null
psql_() { psql -X -q -At -h "$work" -p "$pg_port" -U postgres "$@"; }
psql_ -d postgres -c "CREATE ROLE xyx LOGIN" -c "CREATE DATABASE xyx OWNER xyx"
uri="postgresql://xyx@/xyx?host=$work&port=$pg_port"
"$service" --db "$uri" --import "$tsv" --build-only 2>&1 | sed "s|$work|WORK|; s/^/postgresql import: /"

port=18093
url="http://127.0.0.1:$port/qvodabmservice.dll/soap/IyxService"
request_file() {
  printf '<?xml version="1.0"?>\r\n<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/"><SOAP-ENV:Body xmlns:NS1="urn:yxServiceIntf-IyxService" SOAP-ENV:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><NS1:search><SKeyWord xsi:type="xsd:string">%s</SKeyWord><uName xsi:type="xsd:string"></uName><uPass xsi:type="xsd:string"></uPass></NS1:search></SOAP-ENV:Body></SOAP-ENV:Envelope>' "$1" > "$2"
}
keywords=(斑马纹 斑马 纹 Film)
for i in "${!keywords[@]}"; do request_file "${keywords[$i]}" "$work/request-$i.xml"; done

measure() {  # measure LABEL DB
  local label="$1" db="$2"
  "$service" --db "$db" --port "$port" --limit 1000000 > "$work/service.log" 2>&1 &
  svc=$!
  for _ in $(seq 100); do grep -q listening "$work/service.log" && break; sleep 0.1; done
  local i s rows bytes
  for i in "${!keywords[@]}"; do
    curl -s -o "$work/reply.xml" --data-binary @"$work/request-$i.xml" "$url"
    rows=$(grep -c '|' "$work/reply.xml" || true)  # one line a row; no name here holds a "|"
    bytes=$(stat -c %s "$work/reply.xml")
    s=$(for _ in $(seq "$runs"); do
          curl -s -o /dev/null -w '%{time_total}\n' --data-binary @"$work/request-$i.xml" "$url"
        done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    echo "${keywords[$i]} $rows $bytes $s"
  done > "$work/figures.txt"
  kill "$svc"; wait "$svc" 2>/dev/null || true; svc=""
  awk -v label="$label" '{ k[NR] = $1; r[NR] = $2; b[NR] = $3; s[NR] = $4; if ($1 == "斑马") base = $4 / $2 }
    END {
      for (i = 1; i <= NR; i++) {
        per = s[i] / r[i]
        printf "%-10s %-8s %7d rows %9d bytes  %6.3f s  %5.2f us a row  %5.2fx the cost a row of \"斑马\"\n",
          label, k[i], r[i], b[i], s[i], per * 1e6, per / base
      }
    }' "$work/figures.txt"
}
measure sqlite "$db"
measure postgresql "$uri"

# The plans PostgreSQL chooses for a later page of each reply, as the service asks for it
# (ORDER BY id after the first page): rows after entry 20,000 and after entry 180,000, as many
# as a 128 KiB page holds. Mid-dense keywords too: unordered, their later pages were sequential
# scans from the first row.
echo "postgresql plans of a later page (the scan, its index condition, the rows it passed over):"
for k in 斑马纹 斑马 纹 film "actor 5" "film 2"; do
  for after in 20000 180000; do
    psql_ -d xyx -c "SET max_parallel_workers_per_gather = 0; SET jit = off" \
      -c "EXPLAIN (ANALYZE, COSTS OFF) SELECT id, size, hash, actor, extra, name FROM films WHERE folded LIKE '%$k%' AND id > $after ORDER BY id LIMIT 1100" |
      awk -v k="$k" -v a="$after" '
        /Scan/ && scan == "" { scan = $0; sub(/^ *(-> *)?/, "", scan); sub(/ *\(actual.*/, "", scan) }
        /Index Cond/ && cond == "" { cond = $0; sub(/^ */, "", cond) }
        /Rows Removed by Filter/ { passed = $NF }
        /Execution Time/ { t = $3 }
        END { printf "  %-8s after %6d: %s; %s; %d rows passed over; %s ms\n", k, a, scan, cond, passed, t }'
  done
done
