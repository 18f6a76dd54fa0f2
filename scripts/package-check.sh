#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package and checks it as a user gets it: the files it installs, its desktop
# entry, AppStream metadata and manual pages, lintian's verdict, and the extracted programs
# themselves, the service serving the demo catalogue from its own prefix.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/package.sh
version="$(sed -n 's/^project(xiyingxia VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)"
deb="build/package/xiyingxia_${version}_amd64.deb"
work="$(mktemp -d)"
svc=""
trap '[ -n "$svc" ] && kill "$svc" 2>/dev/null; rm -rf "$work"' EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

fail=0 passed=0
check() {  # check NAME COMMAND...
  local name="$1"; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; fail=$((fail + 1)); fi
}
# quiet NAME COMMAND...: the command succeeds and writes nothing on stderr
quiet() {
  local name="$1"; shift
  if "$@" 2> "$work/stderr" && [ ! -s "$work/stderr" ]; then
    passed=$((passed + 1))
  else
    echo "FAILED: $name"; cat "$work/stderr"; fail=$((fail + 1))
  fi
}

check "the package is named for the version" test -f "$deb"
sizes=(16 22 24 32 48 64 128 256)
files=(
  usr/bin/xiyingxia usr/bin/xiyingxia-cli usr/bin/xiyingxia-service
  usr/share/applications/io.github.xiyingxia.xiyingxia.desktop
  usr/share/metainfo/io.github.xiyingxia.xiyingxia.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/io.github.xiyingxia.xiyingxia.svg
  usr/share/xiyingxia/demo-catalogue.tsv
  usr/share/man/man1/xiyingxia.1.gz usr/share/man/man1/xiyingxia-cli.1.gz
  usr/share/man/man1/xiyingxia-service.1.gz
  usr/share/bash-completion/completions/xiyingxia-cli
  lib/systemd/system/xiyingxia-service.service
  usr/share/doc/xiyingxia/copyright usr/share/doc/xiyingxia/changelog.gz
)
for s in "${sizes[@]}"; do files+=("usr/share/icons/hicolor/${s}x${s}/apps/io.github.xiyingxia.xiyingxia.png"); done
for f in "${files[@]}"; do check "installs $f" test -f "$root/$f"; done
for s in "${sizes[@]}"; do
  check "the ${s} px icon is ${s} px" \
    grep -q "PNG image data, $s x $s" <(file "$root/usr/share/icons/hicolor/${s}x${s}/apps/io.github.xiyingxia.xiyingxia.png")
done
check "nothing else under /" test "$(ls "$root")" = "$(printf 'lib\nusr')"
check "nothing from the build tree" test -z "$(grep -rl "$PWD" "$root" 2>/dev/null)"

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for d in libqt6widgets6 libcurl4 libsqlite3-0 libicu72 qt6-qpa-plugins; do
  check "depends on $d" grep -q "$d" <<< "$depends"
done
check "the changelog names this version" \
  grep -q "^xiyingxia ($version)" <(gzip -dc "$root/usr/share/doc/xiyingxia/changelog.gz")

quiet "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/io.github.xiyingxia.xiyingxia.desktop"
check "appstreamcli validate" appstreamcli validate --no-net \
  "$root/usr/share/metainfo/io.github.xiyingxia.xiyingxia.metainfo.xml"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  quiet "man $(basename "$page")" bash -c \
    "LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l '$page' > /dev/null"
done
# The unit as systemd reads it, its programs taken from the extracted tree.
mkdir -p "$work/unit"
sed "s|/usr/bin/|$root/usr/bin/|g" "$root/lib/systemd/system/xiyingxia-service.service" \
  > "$work/unit/xiyingxia-service.service"
quiet "systemd-analyze verify" systemd-analyze verify --man=no "$work/unit/xiyingxia-service.service"
for key in DynamicUser=yes StateDirectory=xiyingxia ProtectSystem=strict NoNewPrivileges=yes \
           'XIYINGXIA_HOST=127.0.0.1 XIYINGXIA_PORT=8080'; do
  check "the unit sets $key" grep -q "$key" "$root/lib/systemd/system/xiyingxia-service.service"
done
lintian_status=0
lintian --fail-on error --display-info "$deb" > "$work/lintian" 2>&1 || lintian_status=$?
cat "$work/lintian"
check "lintian finds no error" test "$lintian_status" -eq 0
check "lintian reports no error" bash -c "! grep -q '^E:' '$work/lintian'"

bin="$root/usr/bin"
for program in xiyingxia xiyingxia-cli xiyingxia-service; do
  check "$program --version" test "$("$bin/$program" --version)" = "$program $version"
  check "$program --help" bash -c "'$bin/$program' --help | grep -q '^usage: $program'"
done

# The completion offers the options.
check "bash completion" test "$(bash -c "source '$root/usr/share/bash-completion/completions/xiyingxia-cli'
  COMP_WORDS=(xiyingxia-cli search x --js); COMP_CWORD=3; _xiyingxia_cli; echo \"\${COMPREPLY[*]}\"")" = "--json"

# The extracted service finds the demo catalogue under its own prefix.
"$bin/xiyingxia-service" --port 0 > "$work/svc.out" 2> "$work/svc.err" &
svc=$!
for _ in $(seq 100); do grep -q listening "$work/svc.out" 2>/dev/null && break; sleep 0.1; done
host="$(sed -n 's/.*listening on //p' "$work/svc.out")"
check "the extracted service starts" test -n "$host"
rows="$(grep -vc '^#' "$root/usr/share/xiyingxia/demo-catalogue.tsv")"
check "it serves the demo catalogue" test "$(curl -s "http://$host/healthz")" = "$rows"
"$bin/xiyingxia-cli" search 基顿 --json --service "$host" > "$work/rows.json"
check "--json gives rows" test -s "$work/rows.json"
while IFS= read -r line; do
  check "each JSON line is JSON" bash -c 'python3 -m json.tool > /dev/null' <<< "$line"
done < "$work/rows.json"
check "--limit 3 gives 3 rows" \
  test "$("$bin/xiyingxia-cli" search 基顿 --json --limit 3 --service "$host" | wc -l)" -eq 3
kill "$svc"; wait "$svc" || true; svc=""

echo "$passed passed, $fail failed"
[ "$fail" -eq 0 ]
