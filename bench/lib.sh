# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the benchmark scripts, from the repository's root.

# Builds the named targets in build/bench (the release preset without the window or the
# tests) and makes build/bench-data, where the scripts keep their inputs.
build_bench_tools() {
  cmake --preset release -B build/bench -DXIYINGXIA_WERROR=OFF -DXIYINGXIA_BUILD_GUI=OFF \
    -DXIYINGXIA_BUILD_TESTS=OFF >/dev/null
  cmake --build build/bench --target "$@" >/dev/null
  mkdir -p build/bench-data
}

# The long replies' catalogue in FILE unless it is there: 220,000 entries, every one holding
# "Film" and "savanna", ten in eleven "斑马纹".
make_zebra_catalogue() {
  [ -s "$1" ] && return 0
  awk 'BEGIN {
    for (i = 1; i <= 220000; i++)
      printf "%d\tH%d\t演员 Actor %d\t%sFilm %d 草原上的故事 Stripes on the savanna plains\n",
        700000000 + i, i, i % 97, (i % 11 ? "斑马纹 " : ""), i
  }' > "$1"
}
