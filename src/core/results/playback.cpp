#include "core/results/playback.h"

#include "core/text/xml_escape.h"

#include <filesystem>
#include <system_error>

#include "core/search/protocol.h"
#include "core/text/encoding.h"

namespace xyx {

namespace {

std::pair<Text, Text> PlayerKeyAndName() {
  auto [key, name] = SplitValuePath(kPlayerRegistryValue);
  return {Text(kPlayerRegistryRoot) + "\\" + key, name};
}

}  // namespace

Text ReadPlayerValue(const RegistryStore& store) {
  const auto [key, name] = PlayerKeyAndName();
  return store.ReadValue(key, name).value_or(Text());
}

bool WritePlayerValue(RegistryStore& store, std::string_view path) {
  const auto [key, name] = PlayerKeyAndName();
  return store.WriteValue(key, name, path);
}

std::string EscapeXmlAttribute(std::string_view text) {
  return XmlEscapeUtf8(text, true);
}

Bytes PlaylistContent(std::string_view address) {
  const std::string href = EscapeXmlAttribute(ToUtf8Bytes(LocalView(address)).view());
  Bytes out;
  const std::size_t star = kPlaylistTemplate.find('*');
  out.reserve(kPlaylistTemplate.size() + href.size());
  out += kPlaylistTemplate.substr(0, star);
  out += href;
  out += kPlaylistTemplate.substr(star + 1);
  return out;
}

bool PathExists(std::string_view localPath) {
  if (localPath.empty()) return false;
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(LocalToUtf8(LocalView(localPath)).str()),
                                 error);
}

ProgramCommand PlayerCommand(std::string_view program, std::string_view parameter,
                             std::string_view wine) {
  ProgramCommand command;
  const bool windowsProgram =
      program.size() >= 4 && AsciiLower(program.substr(program.size() - 4)) == ".exe";
  if (windowsProgram && !wine.empty()) {
    command.program = std::string(wine);
    command.arguments = {std::string(program), std::string(parameter)};
  } else {
    command.program = std::string(program);
    command.arguments = {std::string(parameter)};
  }
  return command;
}

}  // namespace xyx
