#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs xiyingxia-cli against a real xiyingxia-service on an ephemeral port.
# Then against a fake service (fake_service.py beside this script) for the replies the reference
# service never sends.
#   cli_test.sh CLI SERVICE CATALOGUE VERSION
set -euo pipefail
cli="$1" service="$2" catalogue="$3" version="$4"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
fake=""
trap 'kill "$svc" $fake 2>/dev/null || true; rm -rf "$work"' EXIT

"$service" --port 0 --import "$catalogue" > "$work/svc.out" 2> "$work/svc.err" &
svc=$!
for _ in $(seq 100); do grep -q listening "$work/svc.out" 2>/dev/null && break; sleep 0.1; done
host="$(sed -n 's/.*listening on //p' "$work/svc.out")"
[ -n "$host" ] || { echo "service did not start"; cat "$work/svc.err"; exit 1; }

fail=0 passed=0
check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; fail=$((fail + 1)); fi
}

"$cli" search 基顿 --service "$host" > "$work/table.txt"
check "table ends with the count" grep -qx '已找到 25 条快播资源' "$work/table.txt"
check "table has a header" grep -q '^资源 .*大小 .*演员$' "$work/table.txt"

"$cli" search 基顿 --tsv --service "$host" --export "$work/export.txt" > "$work/rows.tsv"
check "tsv has one line per row" test "$(wc -l < "$work/rows.tsv")" -eq 25
check "tsv has four fields" awk -F'\t' 'NF != 4 { exit 1 }' "$work/rows.tsv"
check "tsv address" awk -F'\t' '$4 !~ /^qvod:\/\/[0-9]+\|[0-9A-F]+\|.*\|$/ { exit 1 }' "$work/rows.tsv"
check "export has CR LF lines" test "$(grep -c $'\r$' "$work/export.txt")" -eq 25
check "export is local text" bash -c "iconv -f GB18030 -t UTF-8 '$work/export.txt' | tr -d '\r' | diff - <(cut -f4 '$work/rows.tsv')"

"$cli" search 'no such film anywhere' --service "$host" > "$work/none.txt"
check "no results still succeed" grep -qx '已找到 0 条快播资源' "$work/none.txt"

# run NAME ARGS...: the CLI's stdout, stderr and status in $work/NAME.{out,err,rc}
run() {
  local name="$1"; shift
  set +e
  "$cli" "$@" > "$work/$name.out" 2> "$work/$name.err"
  echo $? > "$work/$name.rc"
  set -e
}
# failed NAME LINE: status 2, exactly LINE on stderr, nothing on stdout
failed() {
  check "$1 exits 2" test "$(cat "$work/$1.rc")" -eq 2
  check "$1 says why" test "$(cat "$work/$1.err")" = "$2"
  check "$1 writes nothing on stdout" test ! -s "$work/$1.out"
}

run unreachable search x --service 127.0.0.1:1
failed unreachable "xiyingxia-cli: search failed: cannot connect to the search service at 127.0.0.1:1 (connection refused)"
run usage
check "usage error exits 1" test "$(cat "$work/usage.rc")" -eq 1
run badoption search x --no-such-option
check "unknown option exits 1" test "$(cat "$work/badoption.rc")" -eq 1
run export search 基顿 --service "$host" --export "$work/table.txt/list.txt"
check "export failure exits 3" test "$(cat "$work/export.rc")" -eq 3
check "export failure writes nothing on stdout" test ! -s "$work/export.out"
check "export failure gives the system's reason" grep -qx "xiyingxia-cli: cannot write $work/table.txt/list.txt: Not a directory" "$work/export.err"
run export-missing search 基顿 --service "$host" --export "$work/no/such/dir/list.txt"
check "a missing directory is named" grep -qx "xiyingxia-cli: cannot write $work/no/such/dir/list.txt: No such file or directory" "$work/export-missing.err"
# A file the user may not write, tried as an ordinary user (root may write anything).
if [ "$(id -u)" -eq 0 ] && command -v runuser > /dev/null; then
  as_user=(runuser -u nobody --)
  chmod 755 "$work"
else
  as_user=()
fi
printf 'old\n' > "$work/readonly.txt"
chmod 444 "$work/readonly.txt"
set +e
"${as_user[@]}" "$cli" search 基顿 --service "$host" --export "$work/readonly.txt" > /dev/null 2> "$work/readonly.err"
echo $? > "$work/readonly.rc"
set -e
check "a read-only file exits 3" test "$(cat "$work/readonly.rc")" -eq 3
check "a read-only file says permission denied" grep -qx "xiyingxia-cli: cannot write $work/readonly.txt: Permission denied" "$work/readonly.err"
check "a read-only file keeps its content" test "$(cat "$work/readonly.txt")" = old

# One object per row, each line valid JSON, the same rows as the TSV.
"$cli" search 基顿 --json --service "$host" > "$work/rows.json"
check "json has one line per row" test "$(wc -l < "$work/rows.json")" -eq 25
check "json lines are JSON with the row's fields" python3 -c '
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
tsv = [line.rstrip("\n").split("\t") for line in open(sys.argv[2], encoding="utf-8")]
assert all(set(r) == {"name", "size", "size_text", "actor", "hash", "address"} for r in rows)
assert [[r["name"], r["size_text"], r["actor"], r["address"]] for r in rows] == tsv
assert all(r["address"] == "qvod://%d|%s|%s|" % (r["size"], r["hash"], r["name"]) for r in rows)
' "$work/rows.json" "$work/rows.tsv"
"$cli" search 基顿 --tsv --limit 3 --service "$host" > "$work/limited.tsv"
check "--limit prints at most N rows" diff "$work/limited.tsv" <(head -n 3 "$work/rows.tsv")
"$cli" search --limit 3 --service "$host" -- 基顿 > "$work/limited.txt"
check "--limit keeps the count of every row" grep -qx '已找到 25 条快播资源' "$work/limited.txt"
check "--limit shows N rows in the table" test "$(wc -l < "$work/limited.txt")" -eq 5
LC_ALL=C LANG=C "$cli" search 基顿 --tsv --service "$host" > "$work/c-locale.tsv"
check "UTF-8 whatever the locale" cmp -s "$work/c-locale.tsv" "$work/rows.tsv"

# --help and --version on stdout with status 0; usage errors give the usage on stderr and 1.
run help --help
check "--help exits 0" test "$(cat "$work/help.rc")" -eq 0
check "--help lists every option and the exit codes" bash -c "for w in --json --tsv --limit \
  --timeout --export --service --sources --verbose --help --version 'Exit status' ' 3 ' ' 4 '; do
    grep -q -- \"\$w\" '$work/help.out' || exit 1; done"
run searchhelp search --help
check "search --help exits 0" test "$(cat "$work/searchhelp.rc")" -eq 0
run version --version
check "--version" test "$(cat "$work/version.out")" = "xiyingxia-cli $version"
for args in "search" "search a b" "search x --limit" "search x --limit -1" "search x --limit z" \
            "search x --timeout 0" "search x --timeout" "search x --json --tsv" "search x -j" \
            "find x" "search x --service"; do
  # shellcheck disable=SC2086
  run usage2 $args
  check "'$args' exits 1" test "$(cat "$work/usage2.rc")" -eq 1
  check "'$args' gives the usage on stderr" grep -q '^usage: xiyingxia-cli' "$work/usage2.err"
  check "'$args' writes nothing on stdout" test ! -s "$work/usage2.out"
done

python3 "$here/fake_service.py" > "$work/fake.out" &
fake=$!
for _ in $(seq 100); do grep -q listening "$work/fake.out" 2>/dev/null && break; sleep 0.1; done
fakehost="$(sed -n 's/.*listening on //p' "$work/fake.out")"
[ -n "$fakehost" ] || { echo "fake service did not start"; exit 1; }

run fault search fault --service "$fakehost"
failed fault "xiyingxia-cli: search failed: the search service reported an error: catalogue busy [2J"
run html search html --service "$fakehost"
failed html "xiyingxia-cli: search failed: the reply holds no search results (it is not a search service's reply)"
# --timeout bounds a search that stalls.
start=$SECONDS
run slow search slow --timeout 1 --service "$fakehost"
check "--timeout ends the search" test $((SECONDS - start)) -lt 5
check "--timeout fails with 2" test "$(cat "$work/slow.rc")" -eq 2
check "--timeout says so" grep -q 'xiyingxia-cli: search failed: ' "$work/slow.err"

# The service was reached and began to answer: the reply ended early, it did not fail to connect.
run cut search cut --tsv --service "$fakehost"
check "cut exits 2" test "$(cat "$work/cut.rc")" -eq 2
check "cut says why" test "$(cat "$work/cut.err")" = "xiyingxia-cli: search failed: the reply ended early"
check "cut prints the rows that arrived" test "$(wc -l < "$work/cut.out")" -eq 100
run cut-verbose search cut --verbose --service "$fakehost"
check "--verbose gives the byte counts" grep -q 'reply cut short: .*bytes remaining' "$work/cut-verbose.err"

run empty search empty --service "$fakehost"
check "an empty result exits 0" test "$(cat "$work/empty.rc")" -eq 0
check "an empty result is a count of 0" grep -qx '已找到 0 条快播资源' "$work/empty.out"

# Several services at once: each resource listed once, each failure named, exit 4 when some
# answered. The same service under two addresses gives every row twice: listed once.
run several search 基顿 --tsv --service "$host" --service "http://$host/qvodabmservice.dll/soap/IyxService"
check "several services exit 0 when all answer" test "$(cat "$work/several.rc")" -eq 0
check "a resource from two services is listed once" cmp -s "$work/several.out" "$work/rows.tsv"
run several-json search 基顿 --json --service "$host" --service "http://$host/qvodabmservice.dll/soap/IyxService"
check "json names both sources" python3 -c '
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert len(rows) == 25, len(rows)
assert all(len(r["sources"]) == 2 for r in rows), rows[0]
' "$work/several-json.out"
run some search 基顿 --service "$host" --service "u:secret%40x@$fakehost" --sources
check "some answered exits 4" test "$(cat "$work/some.rc")" -eq 4
check "some answered keeps the count" grep -qx '已找到 25 条快播资源' "$work/some.out"
check "the sources column" grep -q "^资源 .*大小 .*演员 .*来源$" "$work/some.out"
check "the failed service is named with why" test "$(cat "$work/some.err")" = "xiyingxia-cli: search failed at $fakehost: the reply holds no search results (it is not a search service's reply)"
check "no password in any message" bash -c "! grep -q secret '$work/some.err' '$work/some.out'"
run none search 基顿 --service 127.0.0.1:1 --service "$fakehost"
check "none answered exits 2" test "$(cat "$work/none.rc")" -eq 2
check "none answered: a line for each" test "$(wc -l < "$work/none.err")" -eq 2
run badservice search x --service "host:99999"
check "a bad address is a usage error" test "$(cat "$work/badservice.rc")" -eq 1

# Control characters from the service would be commands to the terminal.
controls() {  # controls FILE ALLOWED: how many control bytes FILE holds besides ALLOWED
  LC_ALL=C tr -d "$2" < "$1" | LC_ALL=C tr -dc '\001-\037\177' | wc -c
}
run controls search controls --service "$fakehost"
run controls-tsv search controls --tsv --service "$fakehost"
check "table exits 0" test "$(cat "$work/controls.rc")" -eq 0
check "table has no control characters" test "$(controls "$work/controls.out" '\n')" -eq 0
check "table shows them as U+FFFD" grep -q 'evil�\]52;c;Zm9v�name�' "$work/controls.out"
check "tsv has no control characters but its own" test "$(controls "$work/controls-tsv.out" '\n\t')" -eq 0
check "tsv keeps one line per row" test "$(wc -l < "$work/controls-tsv.out")" -eq 2
check "tsv has four fields" awk -F'\t' 'NF != 4 { exit 1 }' "$work/controls-tsv.out"
check "tsv turns line breaks and tabs into spaces" grep -qx $'two lines\t2 KB\tx\tqvod://2048|HASH2|two lines|' "$work/controls-tsv.out"

# Whatever the bytes, --json stays JSON, control characters escaped.
run controls-json search controls --json --service "$fakehost"
check "json exits 0" test "$(cat "$work/controls-json.rc")" -eq 0
check "json keeps one line per row" test "$(wc -l < "$work/controls-json.out")" -eq 2
check "json has no control characters but line ends" test "$(controls "$work/controls-json.out" '\n')" -eq 0
check "json escapes them" python3 -c '
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert rows[0]["name"] == "evil\x1b]52;c;Zm9v\x07name\x7f", rows[0]
assert rows[1]["name"] == "two\rlines", rows[1]
' "$work/controls-json.out"

echo "$passed passed, $fail failed"
[ "$fail" -eq 0 ]
