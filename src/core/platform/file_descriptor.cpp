// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/platform/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace xyx {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    // The old descriptor is closed before the other's is taken; the self-check stops a descriptor
    // from being closed and then kept.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool FileDescriptor::Close() {
  // The member is cleared before close, so the destructor never closes the number again, even when
  // this close fails.
  const int fd = fd_;
  fd_ = -1;
  return fd >= 0 && ::close(fd) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      // An interrupted write wrote nothing, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    // A short write leaves the rest of the view for the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ReadAllAt(int fd, std::uint64_t offset, char* out, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Zero from pread means the end of the file came before `size` bytes were read, so the read
    // fails instead of looping.
    if (n == 0) return false;
    const auto got = static_cast<std::size_t>(n);
    out += got;
    size -= got;
    offset += got;
  }
  return true;
}

}  // namespace xyx
