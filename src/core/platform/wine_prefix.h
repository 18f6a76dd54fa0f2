// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where a Windows path lies on this machine: inside the Wine prefix.

#include <filesystem>
#include <optional>

#include "core/text/typed_text.h"

namespace xyx {

// "X:\dir\file" (or "X:/dir/file", or "X:") as <prefix>/drive_x/dir/file, the prefix being
// $WINEPREFIX or else ~/.wine. Nothing for a path that does not start with a drive letter.
std::optional<std::filesystem::path> PathInWinePrefix(LocalView windowsPath);

}  // namespace xyx
