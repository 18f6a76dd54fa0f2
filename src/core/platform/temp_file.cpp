// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/platform/temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "core/platform/environment.h"
#include "core/platform/file_descriptor.h"

namespace xyx {

namespace {

// Enough names to get past any run of taken ones without looping for ever.
constexpr int kMaxAttempts = 65536;

// Adds the steady clock's milliseconds, cut to 32 bits, to a counter that every thread shares, so
// calls within the same millisecond still give different numbers; the unsigned sum wraps around.
std::uint32_t NextNumber() {
  static std::atomic<std::uint32_t> counter{0};
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  return static_cast<std::uint32_t>(ms) + counter.fetch_add(1);
}

std::filesystem::path NameFor(const std::filesystem::path& dir, std::uint32_t number,
                              std::string_view suffix) {
  // At most eight hex digits and the terminator fit: the number 0x1a2b with suffix ".txt" gives
  // "1a2b.tmp.txt".
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(number));
  return dir / (std::string(hex) + ".tmp" + std::string(suffix));
}

}  // namespace

std::filesystem::path TemporaryDirectory() {
  const auto tmp = GetEnvironment("TMPDIR");
  // An empty TMPDIR counts as unset.
  if (tmp && !tmp->empty()) return std::filesystem::path(*tmp);
  return std::filesystem::path("/tmp");
}

TemporaryFile CreateTemporaryFile(const std::filesystem::path& dir, std::string_view suffix,
                                  std::string_view bytes) {
  TemporaryFile result;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const std::filesystem::path name = NameFor(dir, NextNumber(), suffix);
    // The first name tried is kept, so a failure that comes before any file is made still reports
    // where it was tried.
    if (result.path.empty()) result.path = name;
    FileDescriptor fd(
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    // Only a taken name moves on to another number; any other error ends the search at once.
    if (fd.get() < 0) {
      if (errno == EEXIST) continue;
      result.error = errno;
      return result;
    }
    result.path = name;
    const bool written = WriteAll(fd.get(), bytes);
    // errno is saved straight after the write, since the close that follows may change it.
    const int writeError = errno;
    if (!written || !fd.Close()) {
      // A failed write reports its own error, and otherwise the failed close's; the file is
      // removed, though `path` still names it.
      result.error = written ? errno : writeError;
      ::unlink(name.c_str());
      return result;
    }
    result.written = true;
    return result;
  }
  // Every attempt found its name taken.
  result.error = EEXIST;
  return result;
}

FileDescriptor CreateUnnamedTemporaryFile(const std::filesystem::path& dir) {
#ifdef O_TMPFILE
  // O_TMPFILE makes a file with no name in `dir`, which goes away when its last descriptor is
  // closed.
  FileDescriptor fd(::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (fd.valid()) return fd;
#endif
  // Without O_TMPFILE (or a file system that lacks it): an exclusive name, removed at once.
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const std::filesystem::path name = NameFor(dir, NextNumber(), "");
    FileDescriptor named(
        ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!named.valid()) {
      if (errno == EEXIST) continue;
      return {};
    }
    // Unlinking at once leaves the file reachable only through the descriptor, as with O_TMPFILE;
    // when the unlink fails, an empty descriptor is returned.
    if (::unlink(name.c_str()) != 0) return {};
    return named;
  }
  return {};
}

}  // namespace xyx
