// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// New files in the temporary directory under names nobody else holds.

#include <filesystem>
#include <string_view>

#include "core/platform/file_descriptor.h"

namespace xyx {

// $TMPDIR when set and not empty, else /tmp.
std::filesystem::path TemporaryDirectory();

struct TemporaryFile {
  std::filesystem::path path;  // the name chosen; empty only when no name could be made
  bool written = false;        // the file exists and holds all the bytes
  int error = 0;               // why not: the errno, EEXIST when every name tried was taken
};

// Creates "<hex>.tmp<suffix>" in `dir` and writes `bytes` to it. The hexadecimal digits come
// from a millisecond clock plus a running counter, and a name that is taken is skipped: the
// file is created exclusively, readable and writable by the owner only, and never follows or
// replaces anything that exists. When the file cannot be created or written, or every name
// tried is taken, `written` is false, `error` says why, no partial file remains, and `path`
// still names the first name tried.
TemporaryFile CreateTemporaryFile(const std::filesystem::path& dir, std::string_view suffix,
                                  std::string_view bytes);

// A file in `dir` that has no name from the start (or from right after its creation where the
// system cannot make it nameless), readable and writable by the owner only: somewhere to keep
// bytes out of memory that nothing else can open and that goes when the descriptor is closed.
// Not valid when it could not be made.
FileDescriptor CreateUnnamedTemporaryFile(const std::filesystem::path& dir);

}  // namespace xyx
