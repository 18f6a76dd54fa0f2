// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/separator_scanner.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xyx {

namespace {

struct BlockMasks {
  std::uint64_t high = 0;  // bytes of 0x80 or more
  std::uint64_t bar = 0;   // "|"
  std::uint64_t end = 0;   // LF, 0x1A
  std::uint64_t amp = 0;   // "&"
  std::uint64_t cr = 0;
};

inline BlockMasks Classify(const unsigned char* block) {
  BlockMasks m;
#if defined(__SSE2__)
  const __m128i bar = _mm_set1_epi8('|');
  const __m128i end = _mm_set1_epi8(0x1A);  // LF (0x0A) and 0x1A differ only in bit 0x10
  const __m128i bit4 = _mm_set1_epi8(0x10);
  const __m128i amp = _mm_set1_epi8('&');
  const __m128i cr = _mm_set1_epi8('\r');
  const auto bits = [](__m128i v, int k) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(v))) << (16 * k);
  };
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    m.high |= bits(v, k);
    m.bar |= bits(_mm_cmpeq_epi8(v, bar), k);
    m.end |= bits(_mm_cmpeq_epi8(_mm_or_si128(v, bit4), end), k);
    m.amp |= bits(_mm_cmpeq_epi8(v, amp), k);
    m.cr |= bits(_mm_cmpeq_epi8(v, cr), k);
  }
#else
  for (int k = 0; k < 64; ++k) {
    const unsigned char c = block[k];
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (c >= 0x80) m.high |= bit;
    if (c == '|') m.bar |= bit;
    if (c == '\n' || c == 0x1A) m.end |= bit;
    if (c == '&') m.amp |= bit;
    if (c == '\r') m.cr |= bit;
  }
#endif
  return m;
}

// Second bytes of the block: the bytes that follow an odd-length run of lead-capable bytes.
// This is the same pairing as backslash escapes in JSON, computed without branches by the
// carry of an addition (the technique of simdjson's escape scanner).
inline std::uint64_t TrailBytes(std::uint64_t high, std::uint64_t& carry) {
  constexpr std::uint64_t kEven = 0x5555555555555555ULL;
  const std::uint64_t trailIn = carry;
  high &= ~trailIn;  // a second byte never starts a character itself
  const std::uint64_t followsHigh = (high << 1) | trailIn;
  const std::uint64_t oddStarts = high & ~kEven & ~followsHigh;
  const std::uint64_t sum = oddStarts + high;
  carry = sum < oddStarts ? 1 : 0;
  const std::uint64_t invert = sum << 1;
  return ((kEven ^ invert) & followsHigh) | trailIn;
}

}  // namespace

SeparatorScanner::SeparatorScanner(std::string_view text)
    : data_(reinterpret_cast<const unsigned char*>(text.data())), size_(text.size()) {}

void SeparatorScanner::ScanToLineEnd(LineMarks& out) {
  out.bars = 0;
  out.reference = false;
  // The block's masks stay in registers while the line is read.
  std::uint64_t bars = bars_;
  std::uint64_t ends = ends_;
  std::uint64_t amps = amps_;
  for (;;) {
    if (!loaded_) {
      if (blockBase_ >= size_) {
        out.end = size_;
        out.crBeforeEnd = false;
        return;
      }
      const unsigned char* block = data_ + blockBase_;
      unsigned char padded[64];
      if (size_ - blockBase_ < 64) {
        std::memset(padded, 0, sizeof padded);
        std::memcpy(padded, block, size_ - blockBase_);
        block = padded;
      }
      const BlockMasks m = Classify(block);
      const std::uint64_t starts = ~TrailBytes(m.high, trailCarry_);
      bars = m.bar & starts;
      ends = m.end & starts;
      amps = m.amp & starts;
      crs_ = m.cr & starts;
      loaded_ = true;
    }
    // The bits before the block's first line end (all of them when it has none).
    const std::uint64_t before = ends != 0 ? (ends & (0 - ends)) - 1 : ~std::uint64_t{0};
    out.reference |= (amps & before) != 0;
    for (std::uint64_t b = bars & before; b != 0; b &= b - 1) {
      if (out.bars < out.barAt.size()) {
        out.barAt[out.bars] = blockBase_ + static_cast<std::size_t>(std::countr_zero(b));
      }
      ++out.bars;
    }
    if (ends != 0) {
      const int at = std::countr_zero(ends);
      out.end = blockBase_ + static_cast<std::size_t>(at);
      out.crBeforeEnd = (at > 0 ? (crs_ >> (at - 1)) : lastCr_) & 1;
      const std::uint64_t rest = ~(before | (before + 1));  // after the line end
      bars_ = bars & rest;
      ends_ = ends & rest;
      amps_ = amps & rest;
      return;
    }
    lastCr_ = crs_ >> 63;
    blockBase_ += 64;
    loaded_ = false;
  }
}

}  // namespace xyx
