#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Gives every tracked file that has no licence header yet the project's one (reuse annotate),
# in the comment style of its kind. Files without a place for a comment (documents, pictures,
# data, test inputs) are covered by .reuse/dep5 instead. `reuse lint` checks the result.
set -euo pipefail
cd "$(dirname "$0")/.."

annotate() {  # annotate [--style S] FILE...
  reuse annotate --no-replace --skip-existing --copyright "The xiyingxia authors" --year 2026 \
    --license GPL-3.0-or-later "$@" > /dev/null
}

mapfile -t files < <(git ls-files | grep -vE '^(LICENSES/|LICENSE$|\.reuse/)' |
  grep -vE '\.(md|svg|png|pem|tsv|json|ts)$|^(data|docs|fuzz/corpus|packaging/man|packaging/debian|translations)/|^tests/[^/]+/data/')
code=() hashed=() other=()
for f in "${files[@]}"; do
  case "$f" in
    *.cpp | *.h | *.py | *.sh | *.cmake | *CMakeLists.txt | *.lua | *.awk) code+=("$f") ;;
    *.h.in) other+=("$f") ;;
    *.qrc | *.xml) annotate --style html "$f" ;;
    *) hashed+=("$f") ;;
  esac
done
[ ${#code[@]} -eq 0 ] || annotate "${code[@]}"
[ ${#hashed[@]} -eq 0 ] || annotate --style python "${hashed[@]}"
[ ${#other[@]} -eq 0 ] || annotate --style c "${other[@]}"
