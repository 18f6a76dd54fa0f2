#!/usr/bin/env bash
# Runs xiyingxia-cli against a real xiyingxia-service on an ephemeral port.
# Then against a fake service (fake_service.py beside this script) for the replies the reference
# service never sends.
#   cli_test.sh CLI SERVICE CATALOGUE
set -euo pipefail
cli="$1" service="$2" catalogue="$3"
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

python3 "$here/fake_service.py" > "$work/fake.out" &
fake=$!
for _ in $(seq 100); do grep -q listening "$work/fake.out" 2>/dev/null && break; sleep 0.1; done
fakehost="$(sed -n 's/.*listening on //p' "$work/fake.out")"
[ -n "$fakehost" ] || { echo "fake service did not start"; exit 1; }

run fault search fault --service "$fakehost"
failed fault "xiyingxia-cli: search failed: the search service reported an error: catalogue busy [2J"
run html search html --service "$fakehost"
failed html "xiyingxia-cli: search failed: the reply holds no search results (it is not a search service's reply)"
run empty search empty --service "$fakehost"
check "an empty result exits 0" test "$(cat "$work/empty.rc")" -eq 0
check "an empty result is a count of 0" grep -qx '已找到 0 条快播资源' "$work/empty.out"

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

echo "$passed passed, $fail failed"
[ "$fail" -eq 0 ]
