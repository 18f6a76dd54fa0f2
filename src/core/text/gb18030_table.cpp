// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/gb18030_table.h"

#include <array>
#include <atomic>
#include <cstring>
#include <memory>

#include "core/text/iconv_converter.h"

namespace xyx {

namespace {

// BMP code points to GB18030, 256 code points a block.
struct EncodeBlock {
  std::array<std::uint32_t, 256> bytes{};
  std::array<std::uint8_t, 256> length{};
};

// Two-byte GB18030 to UTF-16, one block per lead byte (0x81 to 0xFE), indexed by the trail
// byte less 0x40; 0 where the pair has no character, kBeyondBmp where it stands for a character
// beyond the BMP (a few do, in iconv's table), which iconv then gives.
struct DecodeBlock {
  std::array<char16_t, 0xFF - 0x40> units{};
};
constexpr char16_t kBeyondBmp = 0xDFFF;  // a lone surrogate is never a pair's character

constexpr unsigned kLeadFirst = 0x81;
constexpr unsigned kLeadLast = 0xFE;

std::atomic<const EncodeBlock*> encodeBlocks[256];
std::atomic<const DecodeBlock*> decodeBlocks[kLeadLast - kLeadFirst + 1];

// Installs a block built on this thread unless another thread was first. Blocks live for the
// whole run.
template <typename Block>
const Block* Install(std::atomic<const Block*>& slot, std::unique_ptr<Block> built) {
  const Block* expected = nullptr;
  if (slot.compare_exchange_strong(expected, built.get(), std::memory_order_acq_rel)) {
    return built.release();
  }
  return expected;
}

std::size_t Gb18030CharLength(const unsigned char* p, std::size_t left) {
  if (p[0] < 0x80) return 1;
  if (left >= 4 && p[1] >= 0x30 && p[1] <= 0x39) return 4;
  return 2;
}

// A UTF-16 unit from its two bytes at `at`, low byte first.
char16_t UnitAt(std::string_view units, std::size_t at) {
  return static_cast<char16_t>(static_cast<unsigned char>(units[at]) |
                               (static_cast<unsigned char>(units[at + 1]) << 8));
}

void Store(EncodeBlock& block, unsigned low, std::string_view gb) {
  std::uint32_t packed = 0;
  std::memcpy(&packed, gb.data(), gb.size());
  block.bytes[low] = packed;
  block.length[low] = static_cast<std::uint8_t>(gb.size());
}

const EncodeBlock* BuildEncodeBlock(unsigned high) {
  auto block = std::make_unique<EncodeBlock>();
  const unsigned first = high << 8;
  if (first < 0xD800 || first > 0xDFFF) {
    IconvConverter& converter = CachedConverter(Charset::Local, Charset::Utf16Le);
    std::string units;
    units.reserve(512);
    for (unsigned low = 0; low < 256; ++low) {
      units.push_back(static_cast<char>(low));
      units.push_back(static_cast<char>(high));
    }
    if (const std::optional<std::string> all = converter.Convert(units)) {
      const auto* p = reinterpret_cast<const unsigned char*>(all->data());
      std::size_t at = 0;
      for (unsigned low = 0; low < 256 && at < all->size(); ++low) {
        const std::size_t len = Gb18030CharLength(p + at, all->size() - at);
        Store(*block, low, std::string_view(all->data() + at, len));
        at += len;
      }
    } else {
      // Some code point has no form: one by one, leaving those out.
      for (unsigned low = 0; low < 256; ++low) {
        const char unit[2] = {static_cast<char>(low), static_cast<char>(high)};
        if (auto one = converter.Convert(std::string_view(unit, 2))) Store(*block, low, *one);
      }
    }
  }
  return Install(encodeBlocks[high], std::move(block));
}

const DecodeBlock* BuildDecodeBlock(unsigned lead) {
  auto block = std::make_unique<DecodeBlock>();
  IconvConverter& converter = CachedConverter(Charset::Utf16Le, Charset::Local);
  const auto decodeOne = [&](unsigned trail) -> char16_t {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const std::optional<std::string> unit = converter.Convert(std::string_view(pair, 2));
    if (unit && unit->size() == 4) return kBeyondBmp;
    if (!unit || unit->size() != 2) return 0;
    return UnitAt(*unit, 0);
  };
  std::string pairs;
  for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
    if (trail == 0x7F) continue;
    pairs.push_back(static_cast<char>(lead));
    pairs.push_back(static_cast<char>(trail));
  }
  const std::optional<std::string> all = converter.Convert(pairs);
  if (all && all->size() == pairs.size()) {
    std::size_t at = 0;
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      block->units[trail - 0x40] = UnitAt(*all, at);
      at += 2;
    }
  } else {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail != 0x7F) block->units[trail - 0x40] = decodeOne(trail);
    }
  }
  return Install(decodeBlocks[lead - kLeadFirst], std::move(block));
}

char16_t DecodeTwoByte(unsigned lead, unsigned trail) {
  const DecodeBlock* block = decodeBlocks[lead - kLeadFirst].load(std::memory_order_acquire);
  if (block == nullptr) block = BuildDecodeBlock(lead);
  return block->units[trail - 0x40];
}

bool IsDigit(unsigned char c) {
  return c >= 0x30 && c <= 0x39;
}

bool IsLead(unsigned char c) {
  return c >= kLeadFirst && c <= kLeadLast;
}

// A character iconv decodes: four-byte sequences (rare in any text) and the few pairs for
// characters beyond the BMP. False when the bytes are not a character.
bool DecodeByIconv(const unsigned char* p, std::size_t length, std::u16string& out) {
  const std::optional<std::string> units =
      CachedConverter(Charset::Utf16Le, Charset::Local)
          .Convert(std::string_view(reinterpret_cast<const char*>(p), length));
  if (!units || units->empty() || units->size() % 2 != 0) return false;
  for (std::size_t at = 0; at < units->size(); at += 2) out.push_back(UnitAt(*units, at));
  return true;
}

}  // namespace

std::string Gb18030BeyondBmp(char32_t codePoint) {
  // Through iconv, which writes a few of them as two bytes: they are rare in any text.
  const char16_t units[2] = {static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)),
                             static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF))};
  char bytes[4];
  for (int k = 0; k < 2; ++k) {
    bytes[2 * k] = static_cast<char>(units[k] & 0xFF);
    bytes[2 * k + 1] = static_cast<char>(units[k] >> 8);
  }
  return CachedConverter(Charset::Local, Charset::Utf16Le)
      .Convert(std::string_view(bytes, 4))
      .value_or(std::string("?"));
}

Gb18030Form Gb18030Of(char16_t codePoint) {
  const unsigned high = codePoint >> 8;
  const EncodeBlock* block = encodeBlocks[high].load(std::memory_order_acquire);
  if (block == nullptr) block = BuildEncodeBlock(high);
  const unsigned low = codePoint & 0xFF;
  return {block->bytes[low], block->length[low]};
}

void AppendGb18030AsUtf16(std::string_view local, std::u16string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(local.data());
  const std::size_t n = local.size();
  out.reserve(out.size() + n);
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    if (IsLead(c) && i + 1 < n) {
      const unsigned char t = p[i + 1];
      if (t >= 0x40 && t <= 0xFE && t != 0x7F) {
        const char16_t unit = DecodeTwoByte(c, t);
        if (unit == kBeyondBmp ? DecodeByIconv(p + i, 2, out) : unit != 0) {
          if (unit != kBeyondBmp) out.push_back(unit);
          i += 2;
          continue;
        }
      } else if (IsDigit(t) && i + 3 < n && IsLead(p[i + 2]) && IsDigit(p[i + 3]) &&
                 DecodeByIconv(p + i, 4, out)) {
        i += 4;
        continue;
      }
    }
    out.push_back(u'\uFFFD');
    ++i;
  }
}

void AppendUtf16AsGb18030(std::u16string_view utf16, std::string& out) {
  out.reserve(out.size() + utf16.size() * 2);
  const std::size_t n = utf16.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = utf16[i];
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      if (u <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
        out += Gb18030BeyondBmp(((u - 0xD800u) << 10) + (utf16[i + 1] - 0xDC00u) + 0x10000);
        ++i;
      } else {
        out.push_back('?');
      }
      continue;
    }
    const Gb18030Form form = Gb18030Of(u);
    if (form.length == 0) {
      out.push_back('?');
      continue;
    }
    char bytes[4];
    std::memcpy(bytes, &form.bytes, 4);
    out.append(bytes, form.length);
  }
}

}  // namespace xyx
