#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Configures, builds and tests the core and the CLI alone (the `core-only` preset), and checks
# that the configure asked for none of the other parts' packages: not Qt, SQLite, libpq,
# libsodium, Boost, cpp-httplib, OpenSSL, Google Benchmark, rsvg-convert, scdoc or Python.
set -euo pipefail
cd "$(dirname "$0")/.."

# A fresh configure, so that every look-up runs and shows in the trace.
rm -rf build/core-only
trace="$(mktemp)"
trap 'rm -f "$trace"' EXIT
cmake --preset core-only --trace-expand --trace-redirect="$trace" \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
others='(find_package|pkg_check_modules|find_program)\( *(Qt6|Boost|OpenSSL|benchmark|SQLITE3|LIBPQ|SODIUM|HTTPLIB|XIYINGXIA_RSVG_CONVERT|XIYINGXIA_SCDOC|XIYINGXIA_SYSTEM_PYTHON)[ )]'
if grep -E "$others" "$trace"; then
  echo "build-core-only: the configure asked for another part's package (above)" >&2
  exit 1
fi
echo "build-core-only: the configure asked for no other part's package"
cmake --build --preset core-only -j "$(nproc)"
ctest --preset core-only -j "$(nproc)"
