// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace xyx {

namespace {

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

// The file a path names once its symbolic links are followed; a dangling link names the file
// that a write would create. Sets `error` when the chain cannot be followed.
std::filesystem::path FollowLinks(std::filesystem::path path, int& error) {
  error = 0;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) {
      error = errno;
      return path;
    }
    target.resize(static_cast<std::size_t>(n));
    const std::filesystem::path next(target);
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  error = ELOOP;
  return path;
}

// A fixed-length name, so that any name the target may have leaves room for it.
std::filesystem::path TemporaryName(const std::filesystem::path& dir, std::mt19937_64& random) {
  char name[32];
  std::snprintf(name, sizeof name, ".xyx-%016llx.tmp", static_cast<unsigned long long>(random()));
  return dir / name;
}

// The directory takes no new file. A full disk is not such a case: the file itself could then
// not be written whole either, and truncating it would lose its content.
bool IsNoNewFileHere(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// A file that only its owner (or the directory's) may replace: in a directory with the sticky
// bit, such as /tmp, a rename over another user's file is refused although the file may be
// written.
bool OnlyOwnerMayReplace(const std::filesystem::path& dir, uid_t fileOwner) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !(st.st_mode & S_ISVTX)) return false;
  const uid_t me = ::geteuid();
  return me != 0 && fileOwner != me && st.st_uid != me;
}

}  // namespace

ReplacingFile::ReplacingFile(std::filesystem::path target, unsigned permissions)
    : target_(std::move(target)) {
  Open(permissions);
}

ReplacingFile::~ReplacingFile() {
  Abandon();
}

void ReplacingFile::Note(const char* step, int error) {
  if (error_.empty()) {
    reason_ = std::strerror(error);
    error_ = target_.string() + ": cannot " + step + ": " + reason_;
  }
}

void ReplacingFile::Open(unsigned permissions) {
  int linkError = 0;
  file_ = FollowLinks(target_, linkError);
  if (linkError != 0) return Note("follow its link", linkError);

  struct stat st {};
  if (::stat(file_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Note("write it", EISDIR);
    existing_ = Existing{st.st_mode & 07777, st.st_uid, st.st_gid, S_ISREG(st.st_mode)};
    // Renaming over a file would replace one the user may not write.
    if (::faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0) return Note("write it", errno);
    // A device or a pipe is written, never replaced.
    if (!existing_->regular) {
      if (!OpenInPlace()) Note("write it", errno);
      return;
    }
  } else if (errno != ENOENT) {
    return Note("write it", errno);
  }

  const std::filesystem::path dir =
      file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  if (existing_ && OnlyOwnerMayReplace(dir, existing_->owner)) {
    if (!OpenInPlace()) Note("write it", errno);
    return;
  }
  std::mt19937_64 random(std::random_device{}());
  // An existing file's content stays private until its own bits are set at the end.
  const mode_t mode = existing_ ? 0600 : static_cast<mode_t>(permissions & 07777);
  int error = 0;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp_ = TemporaryName(dir, random);
    fd_ = FileDescriptor(
        ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    error = errno;
    if (fd_.valid() || error != EEXIST) break;
  }
  if (fd_.valid()) return;
  temp_.clear();
  // No new file in this directory, but the file itself may be written.
  if (existing_ && IsNoNewFileHere(error)) {
    if (!OpenInPlace()) Note("write it", errno);
    return;
  }
  Note("create a file beside it", error);
}

bool ReplacingFile::OpenInPlace() {
  // Without a reader, a pipe would hold the program up in open() for ever: it is opened without
  // waiting, and then written as any file.
  fd_ =
      FileDescriptor(::open(file_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd_.valid()) return false;
  const int flags = ::fcntl(fd_.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd_.get(), F_SETFL, flags & ~O_NONBLOCK);
  return true;
}

void ReplacingFile::Abandon() {
  fd_ = FileDescriptor();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool ReplacingFile::Write(std::string_view bytes) {
  if (!fd_.valid()) return false;
  if (!WriteAll(fd_.get(), bytes)) {
    Note("write it", errno);
    Abandon();
    return false;
  }
  return true;
}

bool ReplacingFile::Commit() {
  if (!fd_.valid()) return false;
  if (temp_.empty()) {
    // Written in place: only a device or a pipe may have nothing to flush.
    if (::fsync(fd_.get()) != 0 && errno != EINVAL && errno != EROFS) {
      Note("write it", errno);
      Abandon();
      return false;
    }
    if (!fd_.Close()) {
      Note("write it", errno);
      return false;
    }
    return true;
  }
  if (existing_) {
    // Owner first: a change of owner clears set-user-ID bits that the mode then restores.
    // Where the process may not give the file away, it keeps what it can.
    if (::fchown(fd_.get(), existing_->owner, existing_->group) != 0) {
      [[maybe_unused]] const int groupOnly =
          ::fchown(fd_.get(), static_cast<uid_t>(-1), existing_->group);
    }
    if (::fchmod(fd_.get(), existing_->mode) != 0) {
      Note("keep its permissions", errno);
      Abandon();
      return false;
    }
  }
  if (::fsync(fd_.get()) != 0 || !fd_.Close()) {
    Note("write it", errno);
  } else if (::rename(temp_.c_str(), file_.c_str()) != 0) {
    Note("replace it", errno);
  } else {
    temp_.clear();
    return true;
  }
  Abandon();
  return false;
}

}  // namespace xyx
