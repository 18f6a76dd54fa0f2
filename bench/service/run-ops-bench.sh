#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Metrics, accounts and rate limits against the service before them, interleaved on the same
# SQLite catalogue so that the machine's noise shows:
#   throughput  wrk at each of CONNECTIONS (default "4 64") connections, one-word keywords,
#               ROUNDS (default 3) rounds of DURATION (default 20) s for each of: OLD_BINARY; this build (metrics counted);
#               this build with --rate 1000000 (every search through the rate table, never
#               over it). Searches a second, p99, and the service's processor time a search
#               (user + system over the run), which other work on the machine moves far less
#   auth        this build with --users: SEARCHES (default 30) searches on new connections with
#               the right password (remembered after the first), with a wrong password and with
#               an unknown name, interleaved; the median and the spread of each
# Needs the catalogue and keywords that run-service-bench.sh makes.
#   flock /tmp/xyx-cpu.lock bash bench/service/run-ops-bench.sh OLD_BINARY [throughput|auth|all]
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -ge 1 ] || { echo "usage: run-ops-bench.sh OLD_BINARY [throughput|auth|all]" >&2; exit 2; }
old="$1"
what="${2:-all}"
. bench/lib.sh
build_bench_tools xiyingxia-service
new=build/bench/src/service/xiyingxia-service
db=build/bench-data/catalogue-1m.sqlite
keywords=build/bench-data/keywords.txt
[ -s "$db" ] && [ -s "$keywords" ] || { echo "run bench/service/run-service-bench.sh first" >&2; exit 1; }
port=18096
path=/qvodabmservice.dll/soap/IyxService
url="http://127.0.0.1:$port$path"
work="$(mktemp -d)"
pid=""
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
start() {  # start BINARY [options...]
  "$@" --db "$db" --port "$port" > "$work/log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do grep -qs listening "$work/log" && return; sleep 0.1; done
  cat "$work/log" >&2
  exit 1
}
stop() { kill "$pid"; wait "$pid" || true; pid=""; }

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }  # the service's user + system

throughput() {
  local variants=(before metrics rate)
  for round in $(seq "${ROUNDS:-3}"); do
    # Each round starts with a different variant, so that a slow stretch of the shared machine
    # does not always fall on the same one.
    local order=("${variants[@]:$(( (round - 1) % 3 ))}" "${variants[@]:0:$(( (round - 1) % 3 ))}")
    for which in "${order[@]}"; do
      case "$which" in
        before) start "$old" ;;
        metrics) start "$new" ;;
        rate) start "$new" --rate 1000000 ;;
      esac
      for c in ${CONNECTIONS:-4 64}; do
        local t0 t1 line
        t0=$(cpu_ticks)
        line=$(KEYWORDS="$keywords" wrk -t2 -c"$c" -d"${DURATION:-20}s" \
          -s bench/service/search.lua "$url" | grep wrk-summary)
        t1=$(cpu_ticks)
        # The service's processor time per search: what the change costs, whatever else the
        # machine is running.
        awk -v l="$line" -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v r="$round" \
          -v w="$which" -v c="$c" 'BEGIN {
            n = split(l, f, /[ =]/); for (i = 2; i < n; i += 2) v[f[i]] = f[i + 1]
            printf "round %d %-7s c=%-3d %7.1f searches/s  p99 %6.2f ms  service cpu %.3f ms a search  errors %d\n",
              r, w, c, v["rps"], v["p99_ms"], t * 1000 / hz / v["requests"],
              v["timeouts"] + v["connect_errors"] + v["read_errors"] + v["status_errors"]
          }'
      done
      stop
    done
  done
}

call() {  # call NAME PASSWORD: a search call for a keyword with an account
  printf '<?xml version="1.0"?>\r\n<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"><SOAP-ENV:Body><NS1:search xmlns:NS1="urn:yxServiceIntf-IyxService"><SKeyWord>konitor</SKeyWord><uName>%s</uName><uPass>%s</uPass></NS1:search></SOAP-ENV:Body></SOAP-ENV:Envelope>' "$1" "$2"
}

auth() {
  printf 'operator:%s\n' "$(printf 'right-password\n' | "$new" --hash-password)" > "$work/users"
  call operator right-password > "$work/right.xml"
  call operator wrong-password > "$work/wrong.xml"
  call nobody right-password > "$work/unknown.xml"
  start "$new" --users "$work/users"
  for _ in $(seq "${SEARCHES:-30}"); do
    for kind in right wrong unknown; do
      curl -s -o /dev/null -w "$kind %{http_code} %{time_total}\n" --data-binary @"$work/$kind.xml" \
        -H 'Content-Type: text/xml' "$url"
    done
  done > "$work/times"
  stop
  for kind in right wrong unknown; do
    awk -v k="$kind" '$1 == k { print $2, $3 * 1000 }' "$work/times" | sort -k2 -n | awk -v k="$kind" '
      { status[$1]++; v[NR] = $2 }
      END {
        s = ""; for (c in status) s = s c "x" status[c] " ";
        printf "auth %-7s statuses %s median %.1f ms, fastest %.1f, slowest %.1f (%d searches)\n",
          k, s, v[int((NR + 1) / 2)], v[1], v[NR], NR
      }'
  done
}

case "$what" in
  throughput) throughput ;;
  auth) auth ;;
  all) throughput; auth ;;
  *) echo "usage: run-ops-bench.sh OLD_BINARY [throughput|auth|all]" >&2; exit 2 ;;
esac
