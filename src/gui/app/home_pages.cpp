// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The two home-page links of the banner.

#include "gui/app/home_pages.h"
#include "gui/app/controls.h"
#include "gui/app/main_window.h"
#include "gui/platform/shell.h"

namespace xyx {

void MainWindow::OpenMakerHomePage() {
  OpenInShell(kMakerHomePage);
}

void MainWindow::OpenProductHomePage() {
  OpenInShell(productLink_->linkTarget());
}

}  // namespace xyx
