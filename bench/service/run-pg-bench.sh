#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The reference service on the 1,000,000-entry catalogue in SQLite and in PostgreSQL, in the same
# run: one SQLite-backed instance, one PostgreSQL-backed instance, and two PostgreSQL-backed
# instances behind haproxy (deploy/haproxy.cfg), all on this machine. For each:
#   - keywords of 1, 2, 3 and 8 characters (prefixes of catalogue words), wrk at 4 connections
#   - one-word keywords (as run-service-bench.sh), wrk at 4 and 64 connections, with the
#     processor time of the services, PostgreSQL, haproxy and wrk over the run
# then what a trigram index alone does with one- and two-character keywords (EXPLAIN ANALYZE),
# and the failover run: wrk at 16 connections through haproxy for 30 s, one instance killed
# (SIGKILL) after 10 s; the failed replies and socket errors are counted.
# DURATION (default 20) is each wrk run in seconds. Hold the machine while it runs:
#   flock /tmp/xyx-cpu.lock bash bench/service/run-pg-bench.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
duration="${DURATION:-20}"
bindir=/usr/lib/postgresql/15/bin

. bench/lib.sh
build_bench_tools xiyingxia-gen-reply xiyingxia-service
data=build/bench-data
gen=build/bench/bench/xiyingxia-gen-reply
service=build/bench/src/service/xiyingxia-service
db="$data/catalogue-1m.sqlite"
if [ ! -s "$db" ]; then
  "$gen" --lines 1000000 --format catalogue --out "$data/catalogue-1m.tsv"
  "$service" --db "$db" --import "$data/catalogue-1m.tsv" --build-only
fi
[ -s "$data/catalogue-1m.tsv" ] || "$gen" --lines 1000000 --format catalogue --out "$data/catalogue-1m.tsv"
"$gen" --lines 2000 --format keywords --out "$data/keywords.txt"
# Keywords of 1, 2, 3 and 8 characters: the starts of the catalogue's words, as typed.
python3 - "$data" <<'PY'
import sys
data = sys.argv[1]
words = open(f"{data}/keywords.txt", encoding="utf-8").read().split()
for n in (1, 2, 3, 8):
    with open(f"{data}/keywords-{n}.txt", "w", encoding="utf-8") as out:
        for w in words:
            if len(w) >= n:
                out.write(w[:n] + "\n")
PY

work="$(mktemp -d /tmp/xyx-pg-bench-XXXXXX)"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ -f "$work/data/postmaster.pid" ]; then
    "${run_as[@]}" "$bindir/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

pg_port=15799
"${run_as[@]}" "$bindir/initdb" -D "$work/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 \
  --no-sync >/dev/null
"${run_as[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w -o \
  "-p $pg_port -k $work -c listen_addresses='' -c shared_buffers=1GB -c max_connections=200" \
  start >/dev/null
psql_() { psql -X -q -At -h "$work" -p "$pg_port" -U postgres "$@"; }
psql_ -d postgres -c "CREATE ROLE xyx LOGIN" -c "CREATE DATABASE xyx OWNER xyx"
uri="postgresql://xyx@/xyx?host=$work&port=$pg_port"
t0=$(date +%s.%N)
"$service" --db "$uri" --import "$data/catalogue-1m.tsv" --build-only 2>&1 | sed 's/^/import: /'
t1=$(date +%s.%N)
echo "import: COPY and indexes of 1,000,000 entries: $(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }') s"
echo "import: sizes: $(psql_ -d xyx -c "SELECT string_agg(relname || ' ' || pg_size_pretty(pg_relation_size(oid)), ', ' ORDER BY relname) FROM pg_class WHERE relname IN ('films', 'films_pkey', 'films_trgm', 'films_pieces')"), SQLite file $(du -h "$db" | cut -f1)"

echo "trigram index alone: the same searches read through the trigram index only (EXPLAIN ANALYZE):"
for keyword in 星 星河 ka kalo; do
  pattern="%$keyword%"
  alone=$(psql_ -d xyx -c "SET enable_seqscan = off; SET enable_indexscan = off; SET max_parallel_workers_per_gather = 0;" \
    -c "EXPLAIN ANALYZE SELECT id FROM films WHERE folded LIKE '$pattern' ORDER BY id LIMIT 1000" |
    awk '/Bitmap Index Scan/ { match($0, /rows=[0-9]+ loops/); r = substr($0, RSTART + 5, RLENGTH - 11) } /Execution Time/ { t = $3 } END { printf "index gave %s candidates, %s ms", r, t }')
  served=$(psql_ -d xyx -c "SET max_parallel_workers_per_gather = 0; SET jit = off" \
    -c "EXPLAIN ANALYZE SELECT id FROM films WHERE xyx_pieces(folded) @> ARRAY['$keyword'] AND folded LIKE '$pattern' ORDER BY id LIMIT 1000" |
    awk '/Execution Time/ { t = $3 } END { printf "%s ms", t }')
  echo "  '$keyword': trigram index alone: $alone; through the piece index: $served"
done

# The processor time of a set of processes, in clock ticks.
ticks() {
  local total=0 p
  for p in "$@"; do
    [ -r "/proc/$p/stat" ] || continue
    total=$((total + $(awk '{ print $14 + $15 }' "/proc/$p/stat")))
  done
  echo "$total"
}
pg_pids() {
  local main
  main=$(head -n 1 "$work/data/postmaster.pid")
  echo "$main" $(ps -o pid= --ppid "$main")
}
start_service() {  # start_service PORT ARGS...: sets $started
  local port="$1"
  shift
  "$service" --port "$port" "$@" > "$work/service-$port.log" 2>&1 &
  started=$!
  pids+=("$started")
  for _ in $(seq 100); do grep -q listening "$work/service-$port.log" && return; sleep 0.1; done
  cat "$work/service-$port.log" >&2
  exit 1
}
path=/qvodabmservice.dll/soap/IyxService
services=()
haproxy_pid=""
# run_wrk LABEL PORT KEYWORDS CONNECTIONS
run_wrk() {
  local label="$1" port="$2" keywords="$3" c="$4"
  KEYWORDS="$keywords" wrk -t2 -c"$c" -d"${duration}s" -s bench/service/search.lua \
    "http://127.0.0.1:$port$path" > "$work/wrk.txt" &
  local wrkpid=$!
  sleep 1
  local hz s0 p0 h0 w0 s1 p1 h1 w1 pgp
  hz=$(getconf CLK_TCK)
  pgp=$(pg_pids)
  s0=$(ticks "${services[@]}"); p0=$(ticks $pgp); h0=$(ticks $haproxy_pid); w0=$(ticks $wrkpid)
  sleep $((duration - 3))
  pgp=$(pg_pids)
  s1=$(ticks "${services[@]}"); p1=$(ticks $pgp); h1=$(ticks $haproxy_pid); w1=$(ticks $wrkpid)
  wait "$wrkpid"
  local line
  line=$(grep wrk-summary "$work/wrk.txt")
  awk -v label="$label" -v c="$c" -v line="$line" -v hz="$hz" -v secs=$((duration - 3)) \
    -v s=$((s1 - s0)) -v p=$((p1 - p0)) -v h=$((h1 - h0)) -v w=$((w1 - w0)) 'BEGIN {
      n = split(line, f, /[ =]/)
      for (i = 2; i < n; i += 2) v[f[i]] = f[i + 1]
      cores = hz * secs
      printf "%-34s %3d conn: %7.1f searches/s  mean %6.2f ms  p99 %7.2f ms  errors %d  cpu (cores): service %.2f  postgres %.2f  haproxy %.2f  wrk %.2f\n",
        label, c, v["rps"], v["mean_ms"], v["p99_ms"],
        v["timeouts"] + v["connect_errors"] + v["read_errors"] + v["status_errors"],
        s / cores, p / cores, h / cores, w / cores
    }'
}

by_length() {  # by_length LABEL PORT
  local n
  for n in 1 2 3 8; do run_wrk "$1, $n-character keywords" "$2" "$data/keywords-$n.txt" 4; done
}

echo "--- SQLite, one instance"
start_service 18090 --db "$db"
services=("$started")
by_length "sqlite" 18090
run_wrk "sqlite, one-word keywords" 18090 "$data/keywords.txt" 4
run_wrk "sqlite, one-word keywords" 18090 "$data/keywords.txt" 64
kill "${services[@]}"; wait "${services[@]}" 2>/dev/null || true

echo "--- PostgreSQL, one instance"
start_service 18091 --db "$uri"
first="$started"
services=("$first")
by_length "postgresql x1" 18091
run_wrk "postgresql x1, one-word keywords" 18091 "$data/keywords.txt" 4
run_wrk "postgresql x1, one-word keywords" 18091 "$data/keywords.txt" 64

echo "--- PostgreSQL, two instances behind haproxy"
# haproxy opens each connection with a PROXY protocol header: instances behind it read it.
kill "$first"
wait "$first" 2>/dev/null || true
start_service 18091 --db "$uri" --proxy-protocol
first="$started"
start_service 18092 --db "$uri" --proxy-protocol
second="$started"
services=("$first" "$second")
XYX_LISTEN=127.0.0.1:18093 XYX_INSTANCE1=127.0.0.1:18091 XYX_INSTANCE2=127.0.0.1:18092 \
  haproxy -f deploy/haproxy.cfg > "$work/haproxy.log" 2>&1 &
haproxy_pid=$!
pids+=("$haproxy_pid")
sleep 2
by_length "postgresql x2 + haproxy" 18093
run_wrk "postgresql x2 + haproxy, one-word" 18093 "$data/keywords.txt" 4
run_wrk "postgresql x2 + haproxy, one-word" 18093 "$data/keywords.txt" 64

echo "--- failover: 16 connections through haproxy for 30 s, instance 2 killed after 10 s"
KEYWORDS="$data/keywords.txt" wrk -t2 -c16 -d30s -s bench/service/failover.lua \
  "http://127.0.0.1:18093$path" > "$work/failover.txt" &
wrkpid=$!
start_at=$(date +%s)
sleep 10
kill -KILL "$second"
killed_at=$(date +%s)
wait "$wrkpid"
line=$(grep wrk-failover "$work/failover.txt")
echo "failover: killed at +$((killed_at - start_at)) s: $line"
awk -v line="$line" -v killed="$killed_at" 'BEGIN {
  n = split(line, f, /[ =]/)
  for (i = 2; i < n; i += 2) v[f[i]] = f[i + 1]
  if (v["failed_replies"] == 0) { print "failover: no failed replies"; exit }
  printf "failover: failed replies from +%d s to +%d s after the kill\n", v["first_failure"] - killed, v["last_failure"] - killed
}'
grep -i "down\|up" "$work/haproxy.log" | sed 's/^/haproxy: /' | head -5 || true
