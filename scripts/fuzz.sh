#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the libFuzzer targets with the `fuzz` preset (clang) and runs each on its seed corpus
# (fuzz/corpus/<target without "fuzz_">) for the given number of seconds, 20 by default. New
# inputs go to a scratch directory, so the repository's corpus stays as committed. Fails on the
# first crash, leak, sanitizer report or timeout, printing that fuzzer's output.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"

bash scripts/install-deps.sh
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for target in build/fuzz/fuzz/fuzz_*; do
  name="$(basename "$target")"
  corpus="fuzz/corpus/${name#fuzz_}"
  [ -d "$corpus" ] || { echo "fuzz: no corpus for $name at $corpus" >&2; exit 1; }
  mkdir -p "$scratch/$name"
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$scratch/$name/" "$scratch/$name" "$corpus" > "$scratch/$name.log" 2>&1; then
    echo "fuzz: $name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$scratch/$name.log" \
      || tail -n 1 "$scratch/$name.log")"
  else
    cat "$scratch/$name.log" >&2
    echo "fuzz: $name FAILED" >&2
    exit 1
  fi
done
