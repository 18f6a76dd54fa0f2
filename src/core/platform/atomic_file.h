#pragma once
// Writing a whole file so that readers see either the old content or the new, never a part.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/platform/file_descriptor.h"

namespace xyx {

// Writes a file in pieces to a new temporary file beside `target`: Write appends to it, Commit
// renames it over `target` once everything is on disk. Without a successful Commit the
// temporary file is removed and `target` stays as it was. The new file gets `permissions` less
// the process's umask.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::filesystem::path target, unsigned permissions = 0666);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False when the temporary file could not be created or a write has failed.
  bool Good() const { return fd_.valid(); }
  bool Write(std::string_view bytes);
  bool Commit();
  // What went wrong first, in the system's words; empty while nothing has.
  const std::string& Error() const { return error_; }

 private:
  void Abandon();
  void Note(const char* step);

  std::filesystem::path target_;
  std::filesystem::path temp_;
  FileDescriptor fd_;
  std::string error_;
};

}  // namespace xyx
