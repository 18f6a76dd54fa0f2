# SPDX-FileCopyrightText: 2026 The xiyingxia authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package, built by `cpack -G DEB` from the install rules (scripts/package.sh).
set(CPACK_PACKAGE_NAME xiyingxia)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "垣禾软件")
set(CPACK_PACKAGE_CONTACT "Xiyingxia developers <xiyingxia@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "video resource search with a reference search service")
set(CPACK_PACKAGE_DESCRIPTION
    "析影匣 (Xiyingxia) asks a search service for a movie or actor name\n"
    "and lists the resources it returns, with their name, size and actor.\n"
    "A row plays in the external player, its address goes to the\n"
    "clipboard, and all addresses can be exported to a text file.\n"
    "The package also holds xiyingxia-cli, the same search from a terminal\n"
    "(table, TSV or JSON Lines), and xiyingxia-service, the reference\n"
    "search service with a demo catalogue of public-domain films and a\n"
    "systemd unit.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/xiyingxia/xiyingxia")
# Library dependencies come from the binaries; what is loaded at run time is named here: Qt's
# platform plugins for the window, its translations of Qt's own texts, and fonts for its Chinese
# text.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
