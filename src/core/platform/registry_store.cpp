// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/platform/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "core/platform/atomic_file.h"
#include "core/platform/environment.h"
#include "core/platform/file_descriptor.h"
#include "core/text/encoding.h"
#include "core/text/utf8_to_gb18030.h"

namespace xyx {

namespace {

// `fileName` comes from the file (UTF-8), `localName` from a caller (local text).
bool SameName(std::string_view fileName, std::string_view localName) {
  return AsciiLower(Utf8ToLocalText(Utf8View(fileName)).view()) == AsciiLower(localName);
}

// The store's lines: none for a store that does not exist yet, nothing at all for one that
// exists but cannot be read (writing it then would lose every value in it).
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENOENT) return std::vector<std::string>();
    return std::nullopt;
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    content.append(buffer, static_cast<std::size_t>(n));
    if (content.size() > RegistryStore::kMostBytes) return std::nullopt;
  }
  std::vector<std::string> lines;
  std::istringstream in(content);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The key path of a "[...]" line, or nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

// Writes the lines next to `file` and renames the result over `file`; the store is the user's
// own.
bool WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\n";
  ReplacingFile replacing(file, 0600);
  return replacing.Write(content) && replacing.Commit();
}

// A key's section header in UTF-8, where "]" can only be itself; nothing for a key that would
// break the file.
std::optional<std::string> KeyHeader(std::string_view keyPath) {
  const std::string keyUtf8 = LocalToUtf8(LocalView(keyPath)).str();
  if (HasLineBreak(keyPath) || keyUtf8.find(']') != std::string::npos) return std::nullopt;
  return "[" + keyUtf8 + "]";
}

// A value's line "name=value" in UTF-8; nothing for a name or value that would break the file.
std::optional<std::string> ValueLine(std::string_view name, std::string_view value) {
  const std::string nameUtf8 = LocalToUtf8(LocalView(name)).str();
  if (HasLineBreak(name) || HasLineBreak(value) || name.empty() ||
      nameUtf8.find('=') != std::string::npos) {
    return std::nullopt;
  }
  return nameUtf8 + "=" + LocalToUtf8(LocalView(value)).str();
}

// Held while a change reads the store, changes it and writes it back, so that two running
// instances of the program never write over each other's values. The lock is on the store's
// directory, since writing replaces the store's file. Where it cannot be taken, the change goes
// on unlocked.
class ChangeLock {
 public:
  explicit ChangeLock(const std::filesystem::path& store) {
    std::error_code ec;
    std::filesystem::path dir = store.parent_path();
    if (dir.empty()) dir = ".";
    std::filesystem::create_directories(dir, ec);
    fd_ = FileDescriptor(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    while (fd_.valid() && ::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
  }

 private:
  FileDescriptor fd_;  // closing it lets the lock go
};

}  // namespace

RegistryStore::RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path RegistryStore::DefaultPath() {
  std::filesystem::path base;
  const auto xdg = GetEnvironment("XDG_CONFIG_HOME");
  if (xdg && !xdg->empty() && xdg->front() == '/') {
    base = *xdg;
  } else {
    base = std::filesystem::path(HomeDirectory()) / ".config";
  }
  return base / "xiyingxia" / "registry.ini";
}

std::optional<LocalText> RegistryStore::ReadValue(std::string_view keyPath,
                                                  std::string_view name) const {
  const auto lines = ReadLines(file_);
  if (!lines) return std::nullopt;
  bool inKey = false;
  for (const std::string& line : *lines) {
    if (const auto section = SectionOf(line)) {
      inKey = SameName(*section, keyPath);
      continue;
    }
    if (!inKey) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (SameName(std::string_view(line).substr(0, eq), name)) {
      return Utf8ToLocalText(Utf8View(std::string_view(line).substr(eq + 1)));
    }
  }
  return std::nullopt;
}

bool RegistryStore::WriteValue(std::string_view keyPath, std::string_view name, LocalView value) {
  const std::optional<std::string> header = KeyHeader(keyPath);
  const std::optional<std::string> entry = ValueLine(name, value.view());
  if (!header || !entry) return false;

  const ChangeLock lock(file_);
  std::optional<std::vector<std::string>> read = ReadLines(file_);
  if (!read) return false;
  std::vector<std::string>& lines = *read;
  bool inKey = false;
  bool written = false;
  std::size_t sectionEnd = std::string::npos;  // where a new value of the key would go
  for (std::size_t i = 0; i < lines.size() && !written; ++i) {
    if (const auto section = SectionOf(lines[i])) {
      inKey = SameName(*section, keyPath);
      if (inKey) sectionEnd = i + 1;
      continue;
    }
    if (!inKey) continue;
    if (!lines[i].empty()) sectionEnd = i + 1;
    const std::size_t eq = lines[i].find('=');
    if (eq != std::string::npos && SameName(std::string_view(lines[i]).substr(0, eq), name)) {
      lines[i] = *entry;
      written = true;
    }
  }
  if (!written) {
    if (sectionEnd != std::string::npos) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), *entry);
    } else {
      if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
      lines.push_back(*header);
      lines.push_back(*entry);
    }
  }
  return WriteLines(file_, lines);
}

std::optional<std::vector<std::pair<LocalText, LocalText>>> RegistryStore::ReadValues(
    std::string_view keyPath) const {
  const auto lines = ReadLines(file_);
  if (!lines) return std::nullopt;
  std::vector<std::pair<LocalText, LocalText>> values;
  bool inKey = false;
  for (const std::string& line : *lines) {
    if (const auto section = SectionOf(line)) {
      inKey = SameName(*section, keyPath);
      continue;
    }
    const std::size_t eq = line.find('=');
    // Strict: a line that is not UTF-8 is someone else's or damaged.
    if (!inKey || eq == std::string::npos || !Utf8ToGb18030(line)) continue;
    values.emplace_back(Utf8ToLocalText(Utf8View(std::string_view(line).substr(0, eq))),
                        Utf8ToLocalText(Utf8View(std::string_view(line).substr(eq + 1))));
  }
  return values;
}

bool RegistryStore::ReplaceValues(std::string_view keyPath,
                                  const std::vector<std::pair<LocalText, LocalText>>& values) {
  const std::optional<std::string> header = KeyHeader(keyPath);
  if (!header) return false;
  std::vector<std::string> entries;
  for (const auto& [name, value] : values) {
    std::optional<std::string> entry = ValueLine(name.view(), value.view());
    if (!entry) return false;
    entries.push_back(std::move(*entry));
  }
  const ChangeLock lock(file_);
  std::optional<std::vector<std::string>> read = ReadLines(file_);
  if (!read) return false;
  // Every line of the key goes, its header too; the new values follow at the end.
  std::vector<std::string> lines;
  bool inKey = false;
  for (std::string& line : *read) {
    if (const auto section = SectionOf(line)) inKey = SameName(*section, keyPath);
    if (!inKey) lines.push_back(std::move(line));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (!entries.empty()) {
    if (!lines.empty()) lines.emplace_back();
    lines.push_back(*header);
    for (std::string& entry : entries) lines.push_back(std::move(entry));
  }
  return WriteLines(file_, lines);
}

std::pair<std::string, std::string> SplitValuePath(std::string_view fullPath) {
  // Char-aware: 0x5C can be the second byte of a double-byte character.
  const std::size_t slash = FindLastText(fullPath, "\\", fullPath.size());
  if (slash == std::string_view::npos) return {std::string(), std::string(fullPath)};
  return {std::string(fullPath.substr(0, slash)), std::string(fullPath.substr(slash + 1))};
}

}  // namespace xyx
