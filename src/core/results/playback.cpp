// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/results/playback.h"

#include <optional>

#include "core/text/xml_escape.h"

#include <filesystem>
#include <system_error>

#include "core/search/protocol.h"
#include "core/text/encoding.h"

namespace xyx {

namespace {

// The root and a backslash go in front of the key part, so that reads and writes name the same key
// and value.
std::pair<std::string, std::string> PlayerKeyAndName() {
  auto [key, name] = SplitValuePath(kPlayerRegistryValue);
  return {std::string(kPlayerRegistryRoot) + "\\" + key, name};
}

}  // namespace

LocalText ReadPlayerValue(const RegistryStore& store) {
  const auto [key, name] = PlayerKeyAndName();
  // A missing value reads as empty text, which Locate treats as no stored path.
  return store.ReadValue(key, name).value_or(LocalText());
}

bool WritePlayerValue(RegistryStore& store, LocalView path) {
  const auto [key, name] = PlayerKeyAndName();
  return store.WriteValue(key, name, path);
}

std::string EscapeXmlAttribute(std::string_view text) {
  return XmlEscapeUtf8(text, true);
}

Utf8Text PlaylistContent(LocalView address) {
  // The address goes to UTF-8 before escaping because the template declares utf-8; an "&" in it
  // becomes "&amp;" inside href.
  const std::string href = EscapeXmlAttribute(ToUtf8Bytes(address).view());
  std::string out;
  const std::size_t star = kPlaylistTemplate.find('*');
  out.reserve(kPlaylistTemplate.size() + href.size());
  out += kPlaylistTemplate.substr(0, star);
  out += href;
  out += kPlaylistTemplate.substr(star + 1);
  return Utf8Text(std::move(out));
}

bool PathExists(std::string_view localPath) {
  // An empty path never exists. With the error_code overload, a failed lookup returns false
  // instead of throwing.
  if (localPath.empty()) return false;
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(LocalToUtf8(LocalView(localPath)).str()),
                                 error);
}

bool RunsThroughWine(std::string_view program, std::string_view wine) {
  // Only the last four bytes are lowered and compared, so "PLAYER.EXE" passes and "player.exe "
  // with a trailing space does not.
  return !wine.empty() && program.size() >= 4 &&
         AsciiLower(program.substr(program.size() - 4)) == ".exe";
}

namespace {

// The first line of winepath's answer when it is a Windows path: a drive ("C:\...") or Wine's
// form for files outside every drive ("\\?\unix\...").
std::optional<std::string_view> WindowsPathIn(std::string_view answer) {
  // Only the first line counts. Trailing CR and spaces, as a CR LF ending leaves, are trimmed
  // next.
  answer = answer.substr(0, answer.find('\n'));
  while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' '))
    answer.remove_suffix(1);
  for (const char c : answer) {
    // A control byte left inside means the answer is no path to pass on.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  }
  // OR 0x20 lowers an ASCII capital, so "C:" and "c:" both pass the letter test.
  const char letter = answer.empty() ? 0 : static_cast<char>(answer[0] | 0x20);
  const bool drive =
      answer.size() >= 3 && letter >= 'a' && letter <= 'z' && answer[1] == ':' && answer[2] == '\\';
  if (drive || answer.starts_with("\\\\?\\")) return answer;
  return std::nullopt;
}

std::string OnDriveZ(std::string_view path) {
  std::string windows = "Z:";
  // For example, "/tmp/x.qsed" becomes "Z:\tmp\x.qsed".
  for (const char c : path) windows += c == '/' ? '\\' : c;
  return windows;
}

}  // namespace

ProgramCommand PlayerCommand(std::string_view program, std::string_view parameter,
                             std::string_view wine, std::string_view winepathAnswer) {
  ProgramCommand command;
  if (RunsThroughWine(program, wine)) {
    command.program = std::string(wine);
    const std::optional<std::string_view> answered = WindowsPathIn(winepathAnswer);
    // Wine runs the program named as its first argument, and the file follows it. The winepath
    // answer is preferred to the Z: form.
    command.arguments = {std::string(program),
                         answered ? std::string(*answered) : OnDriveZ(parameter)};
  } else {
    command.program = std::string(program);
    // A program run directly gets the path unchanged, as its only argument.
    command.arguments = {std::string(parameter)};
  }
  return command;
}

}  // namespace xyx
