// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <iostream>
#include <string_view>

#include "gui/app/program.h"
#include "xiyingxia_version.h"

int main(int argc, char** argv) {
  // Answered before the window system is touched, so that both work without a display.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--version") {
      std::cout << "xiyingxia " << XIYINGXIA_VERSION << "\n";
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      std::cout << "usage: xiyingxia [--help | --version]\n"
                   "Opens the search window. The search service is XIYINGXIA_SERVICE_HOST\n"
                   "(host[:port]) when set, else 127.0.0.1:8080.\n";
      return 0;
    }
  }
  return xyx::RunDesktopProgram(argc, argv);
}
