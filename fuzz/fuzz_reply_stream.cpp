// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A reply read as it arrives must give, for any body split anywhere, the records of the
// whole-body rules. The input's first byte holds whether the transfer was whole (bit 0) and how
// many split points follow (bits 1 to 4), each two bytes (little-endian, taken modulo the body's
// size plus one); the rest is the body. The body is also fed whole and, when short, byte by byte.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "support/reply_reading.h"

namespace {

void Check(const xyx::test::ReplyReading& want, const xyx::test::ReplyReading& got) {
  if (got.records != want.records || got.counted != want.records.size() ||
      got.resultText != want.resultText || got.ended != want.ended || got.reply != want.reply ||
      got.resets > 1) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const auto flags = static_cast<unsigned char>(input[0]);
  input.remove_prefix(1);
  const bool whole = (flags & 1) == 0;
  const std::size_t count = (flags >> 1) & 0x0F;
  std::vector<std::size_t> raw;
  for (std::size_t i = 0; i < count && input.size() >= 2; ++i) {
    raw.push_back(static_cast<unsigned char>(input[0]) |
                  (static_cast<std::size_t>(static_cast<unsigned char>(input[1])) << 8));
    input.remove_prefix(2);
  }
  const std::string_view body = input;
  std::vector<std::size_t> splits;
  for (std::size_t at : raw) splits.push_back(at % (body.size() + 1));
  std::sort(splits.begin(), splits.end());

  const xyx::test::ReplyReading want = xyx::test::ReadWholeReply(body, whole);
  Check(want, xyx::test::ReadReplyInPieces(body, {}, whole));
  Check(want, xyx::test::ReadReplyInPieces(body, splits, whole));
  if (body.size() <= 1024) {
    std::vector<std::size_t> every;
    for (std::size_t at = 1; at < body.size(); ++at) every.push_back(at);
    Check(want, xyx::test::ReadReplyInPieces(body, every, whole));
  }
  return 0;
}
