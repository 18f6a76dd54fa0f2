#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Generates the 1,000,000-line reply (not committed) and measures reading it.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
build_bench_tools xiyingxia-gen-reply bench_search
data=build/bench-data/reply-1m.gb18030
[ -s "$data" ] || build/bench/bench/xiyingxia-gen-reply --lines 1000000 --format reply --out "$data"
build/bench/bench/bench_search "$data"
