#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package: a release build for /usr with Debian's hardening flags, packed by
# CPack with its library dependencies worked out from the binaries.
#   scripts/package.sh      -> build/package/xiyingxia_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake --preset package \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build --preset package -j "$(nproc)"
rm -f build/package/xiyingxia_*.deb
(cd build/package && cpack -G DEB)
ls build/package/xiyingxia_*_amd64.deb
