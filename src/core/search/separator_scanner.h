// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Finds the separators of a result text ("|", LF and 0x1A) that stand at character starts, the
// "&" that may begin a reference and the CR before a line end, 64 bytes at a time. A byte of
// 0x80 or more starts a two-byte character, so a byte right after an odd run of such bytes is a
// second byte and does not count.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace xyx {

// What one line holds, as the scanner found it.
struct LineMarks {
  std::size_t end = 0;                 // its LF or 0x1A; the text's size when none ends it
  std::size_t bars = 0;                // how many "|" it holds
  std::array<std::size_t, 6> barAt{};  // where the first six stand
  bool reference = false;              // an "&" stands in it
  bool crBeforeEnd = false;  // a CR of its own stands right before `end` (not when end is the size)
};

class SeparatorScanner {
 public:
  explicit SeparatorScanner(std::string_view text);

  // Reads from where the last line ended to the end of the next one. Per block it takes the
  // bars before the line end from a mask, without a branch per separator.
  void ScanToLineEnd(LineMarks& out);

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t blockBase_ = 0;
  // Separators of the current block not yet read, at character starts, one bit a byte.
  std::uint64_t bars_ = 0;
  std::uint64_t ends_ = 0;
  std::uint64_t amps_ = 0;
  std::uint64_t crs_ = 0;         // CR, all of the block's
  std::uint64_t lastCr_ = 0;      // 1 when the previous block ended with a CR
  std::uint64_t trailCarry_ = 0;  // 1 when the next block starts with a second byte
  bool loaded_ = false;
};

}  // namespace xyx
