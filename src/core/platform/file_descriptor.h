// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An owned POSIX file descriptor and a write that finishes what it starts.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace xyx {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, reporting whether the close (where delayed write errors show) succeeded.
  bool Close();

 private:
  int fd_ = -1;
};

// Writes all of `bytes`, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes);

// Reads exactly `size` bytes from `offset` into `out` without moving the file position; false
// when an error or the end of the file comes first.
bool ReadAllAt(int fd, std::uint64_t offset, char* out, std::size_t size);

}  // namespace xyx
