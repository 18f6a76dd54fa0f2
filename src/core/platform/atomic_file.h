// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Writing a whole file so that readers see either the old content or the new, never a part.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/file_descriptor.h"

namespace xyx {

// Writes a file in pieces: Write appends, Commit makes the result the file's content.
//
// The file written is the one the user named: a symbolic link is followed and its target
// written, the link staying as it is. An existing file that the process may not write is
// refused. Otherwise the pieces go to a temporary file of a short name beside the target, which
// Commit renames over it once everything is on disk, so the target holds either its old content
// or all of the new; without a successful Commit the temporary file is removed. The new content
// keeps an existing file's permission bits and, where the process may, its owner and group; a
// new file gets `permissions` less the process's umask. Where the directory allows no new file
// but the existing file may be written, or the directory lets only the file's owner replace it
// (the sticky bit of /tmp), the file is truncated and written in place, and a write that fails
// there is reported like any other; so is a target that is not a regular file (a device, a
// pipe).
class ReplacingFile {
 public:
  explicit ReplacingFile(std::filesystem::path target, unsigned permissions = 0666);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False when the file could not be opened or a write has failed.
  bool Good() const { return fd_.valid(); }
  bool Write(std::string_view bytes);
  bool Commit();
  // What went wrong first: the file, the step and the system's words; empty while nothing has.
  const std::string& Error() const { return error_; }
  // The system's words alone ("Permission denied"); empty while nothing has gone wrong.
  const std::string& Reason() const { return reason_; }

 private:
  struct Existing {
    mode_t mode;
    uid_t owner;
    gid_t group;
    bool regular;
  };

  void Open(unsigned permissions);
  bool OpenInPlace();
  void Abandon();
  void Note(const char* step, int error);

  std::filesystem::path target_;  // as named, for messages
  std::filesystem::path file_;    // the file written: the target with its links followed
  std::filesystem::path temp_;    // empty when nothing is to be renamed
  std::optional<Existing> existing_;
  FileDescriptor fd_;
  std::string error_;
  std::string reason_;
};

}  // namespace xyx
