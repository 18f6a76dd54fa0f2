#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The whole deployment on one machine, for trying it: a PostgreSQL 15 primary holding the
# catalogue, one streaming replica made by pg_basebackup -R, two xiyingxia-service instances
# reading through libpq multi-host strings (target_session_attrs=any: the first server that
# answers, primary or replica), and haproxy in front of them checking /healthz.
#
#   deploy/try-it.sh start [CATALOGUE.tsv]   build-free start (needs the service built)
#   deploy/try-it.sh status
#   deploy/try-it.sh stop                     stops everything it started, removes its directory
#
# Environment: XYX_DEPLOY_DIR (default /tmp/xiyingxia-deploy), XYX_PG_PORT (primary, default
# 5433; the replica takes the next port), XYX_PORT (haproxy, default 8080; the instances take
# the next two), XYX_SERVICE (the service binary; default: the release build, else the dev
# build, else xiyingxia-service on the PATH).
set -Eeuo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
dir="${XYX_DEPLOY_DIR:-/tmp/xiyingxia-deploy}"
pg_port="${XYX_PG_PORT:-5433}"
replica_port=$((pg_port + 1))
port="${XYX_PORT:-8080}"
bindir=/usr/lib/postgresql/15/bin

service="${XYX_SERVICE:-}"
if [ -z "$service" ]; then
  for candidate in "$root/build/release/src/service/xiyingxia-service" \
                   "$root/build/dev/src/service/xiyingxia-service"; do
    [ -x "$candidate" ] && service="$candidate" && break
  done
  [ -z "$service" ] && service="$(command -v xiyingxia-service || true)"
fi

# PostgreSQL refuses to run as root: as root, the servers and the instances run as postgres
# (the Debian packages make that user), or as nobody where it is missing.
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  user=postgres
  id "$user" >/dev/null 2>&1 || user=nobody
  # setpriv executes the program itself, so that $! is the program's own process.
  run_as=(setpriv --reuid="$user" --regid="$user" --init-groups --)
fi
as_owner() { "${run_as[@]}" "$@"; }

uri() {  # uri HOST_PORTS: the catalogue through the socket directory, first server first
  local ports="$1" hosts
  hosts="$(sed "s|[^,]*|$dir|g" <<<"$ports")"
  echo "postgresql://xyx@/xyx?host=$hosts&port=$ports&target_session_attrs=any"
}

wait_http() {  # wait_http URL [CURL_OPTIONS...]: until it answers 200, at most 30 s
  for _ in $(seq 300); do
    [ "$(curl -s -o /dev/null -w '%{http_code}' "${@:2}" "$1" || true)" = 200 ] && return 0
    sleep 0.1
  done
  echo "try-it: no answer from $1" >&2
  return 1
}

start() {
  local catalogue="${1:-$root/data/demo-catalogue.tsv}"
  [ -x "$bindir/initdb" ] || { echo "try-it: PostgreSQL 15 is missing: run scripts/install-deps.sh" >&2; exit 1; }
  command -v haproxy >/dev/null || { echo "try-it: haproxy is missing: run scripts/install-deps.sh" >&2; exit 1; }
  [ -n "$service" ] && [ -x "$service" ] || { echo "try-it: build xiyingxia-service first (see deploy/README.md)" >&2; exit 1; }
  [ -e "$dir" ] && { echo "try-it: $dir exists: run 'deploy/try-it.sh stop' first" >&2; exit 1; }
  trap 'echo "try-it: start failed; stopping what it started" >&2; stop' ERR
  mkdir -p "$dir"
  touch "$dir/.xiyingxia-deploy"
  [ ${#run_as[@]} -gt 0 ] && chown "$user" "$dir"
  cp "$catalogue" "$dir/catalogue.tsv"
  chmod 644 "$dir/catalogue.tsv"

  echo "try-it: primary on port $pg_port"
  as_owner "$bindir/initdb" -D "$dir/primary" -U postgres -A trust -E UTF8 --locale=C.UTF-8 \
    > "$dir/initdb.log"
  # Only the socket in $dir; replication connections come through it too (initdb's trust lines).
  cat >> "$dir/primary/postgresql.conf" <<CONF
port = $pg_port
listen_addresses = ''
unix_socket_directories = '$dir'
wal_level = replica
max_wal_senders = 4
hot_standby = on
shared_buffers = 256MB
CONF
  as_owner "$bindir/pg_ctl" -D "$dir/primary" -l "$dir/primary.log" -w start > /dev/null
  as_owner psql -X -q -h "$dir" -p "$pg_port" -U postgres -d postgres \
    -c "CREATE ROLE xyx LOGIN" -c "CREATE DATABASE xyx OWNER xyx"

  echo "try-it: loading $catalogue"
  as_owner "$service" --db "$(uri "$pg_port")" --import "$dir/catalogue.tsv" --build-only

  echo "try-it: streaming replica on port $replica_port"
  as_owner "$bindir/pg_basebackup" -h "$dir" -p "$pg_port" -U postgres -D "$dir/replica" -R -X stream
  echo "port = $replica_port" >> "$dir/replica/postgresql.conf"
  as_owner "$bindir/pg_ctl" -D "$dir/replica" -l "$dir/replica.log" -w start > /dev/null

  # Instance 1 reads from the primary first, instance 2 from the replica first; each goes on to
  # the other server when its own cannot be reached.
  local i
  for i in 1 2; do
    local order="$pg_port,$replica_port"
    [ "$i" = 2 ] && order="$replica_port,$pg_port"
    # Not through a function: $! must be the service itself.
    # haproxy names each client in a PROXY protocol line (send-proxy in haproxy.cfg).
    "${run_as[@]}" "$service" --db "$(uri "$order")" --port $((port + i)) --proxy-protocol \
      --access-log > "$dir/instance$i.log" 2>&1 &
    echo $! > "$dir/instance$i.pid"
    wait_http "http://127.0.0.1:$((port + i))/healthz" --haproxy-protocol
    echo "try-it: instance $i on port $((port + i)), reading $(uri "$order")"
  done

  XYX_LISTEN="127.0.0.1:$port" XYX_INSTANCE1="127.0.0.1:$((port + 1))" \
    XYX_INSTANCE2="127.0.0.1:$((port + 2))" \
    haproxy -f "$here/haproxy.cfg" -D -p "$dir/haproxy.pid"
  wait_http "http://127.0.0.1:$port/healthz"
  echo "try-it: haproxy on 127.0.0.1:$port: $(curl -s "http://127.0.0.1:$port/healthz" | tr -d '\n') entries"
  echo "try-it: search with: xiyingxia-cli search 都 --service 127.0.0.1:$port"
}

stop_pid() {  # stop_pid FILE
  [ -s "$1" ] || return 0
  local pid
  pid="$(head -n 1 "$1")"
  if kill "$pid" 2>/dev/null; then
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$1"
}

stop() {
  [ -e "$dir/.xiyingxia-deploy" ] || { echo "try-it: nothing started in $dir"; return 0; }
  stop_pid "$dir/haproxy.pid"
  stop_pid "$dir/instance1.pid"
  stop_pid "$dir/instance2.pid"
  local server
  for server in replica primary; do
    if [ -f "$dir/$server/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/$server" -m fast -w stop > /dev/null || true
    fi
  done
  rm -rf "$dir"
  echo "try-it: stopped, $dir removed"
}

status() {
  [ -e "$dir/.xiyingxia-deploy" ] || { echo "try-it: nothing started in $dir"; return 0; }
  local server
  for server in primary replica; do
    printf 'try-it: %s: ' "$server"
    as_owner "$bindir/pg_ctl" -D "$dir/$server" status | head -n 1
  done
  as_owner psql -X -q -At -h "$dir" -p "$pg_port" -U postgres -d postgres \
    -c "SELECT 'try-it: replication: ' || application_name || ' ' || state FROM pg_stat_replication"
  # The instances take a PROXY protocol line first, as haproxy sends it.
  for p in $((port + 1)) $((port + 2)); do
    echo "try-it: 127.0.0.1:$p/healthz: $(curl -s --haproxy-protocol "http://127.0.0.1:$p/healthz" | tr -d '\n' || true)"
  done
  echo "try-it: 127.0.0.1:$port/healthz: $(curl -s "http://127.0.0.1:$port/healthz" | tr -d '\n' || true)"
}

case "${1:-}" in
  start) shift; start "$@" ;;
  stop) stop ;;
  status) status ;;
  *) echo "usage: deploy/try-it.sh start [CATALOGUE.tsv] | status | stop" >&2; exit 2 ;;
esac
