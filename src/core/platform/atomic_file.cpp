#include "core/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace xyx {

ReplacingFile::ReplacingFile(std::filesystem::path target, unsigned permissions)
    : target_(std::move(target)) {
  const std::filesystem::path dir =
      target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
  std::random_device seed;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp_ = dir / ("." + target_.filename().string() + "." + std::to_string(seed()) + ".part");
    fd_ = FileDescriptor(::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                static_cast<mode_t>(permissions)));
    if (fd_.valid() || errno != EEXIST) break;
  }
  if (!fd_.valid()) {
    Note("create a file beside it");
    temp_.clear();
  }
}

ReplacingFile::~ReplacingFile() {
  Abandon();
}

void ReplacingFile::Note(const char* step) {
  if (error_.empty()) {
    error_ = target_.string() + ": cannot " + step + ": " + std::strerror(errno);
  }
}

void ReplacingFile::Abandon() {
  fd_ = FileDescriptor();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool ReplacingFile::Write(std::string_view bytes) {
  if (!fd_.valid()) return false;
  if (!WriteAll(fd_.get(), bytes)) {
    Note("write");
    Abandon();
    return false;
  }
  return true;
}

bool ReplacingFile::Commit() {
  if (!fd_.valid()) return false;
  if (::fsync(fd_.get()) != 0) {
    Note("write");
  } else if (!fd_.Close()) {
    Note("write");
  } else if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    Note("replace it");
  } else {
    temp_.clear();
    return true;
  }
  Abandon();
  return false;
}

}  // namespace xyx
