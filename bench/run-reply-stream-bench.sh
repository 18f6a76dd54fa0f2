#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Generates the 1,000,000-row UTF-8 reply (not committed) and measures reading it as it arrives
# against reading the whole body, then each reading's peak memory in a process of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.sh
build_bench_tools xiyingxia-gen-reply bench_reply_stream
data=build/bench-data/reply-1m.utf8
[ -s "$data" ] || build/bench/bench/xiyingxia-gen-reply --lines 1000000 --format reply-utf8 --out "$data"
build/bench/bench/bench_reply_stream "$data"
build/bench/bench/bench_reply_stream "$data" --peak whole
build/bench/bench/bench_reply_stream "$data" --peak streamed
