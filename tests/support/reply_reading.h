// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A search reply read two ways, for tests and the fuzz target to compare: by the whole-body
// rules (decode, cut out the result text, read its records) and by ReplyStreamReader fed in
// pieces.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/protocol.h"
#include "core/search/reply_stream.h"
#include "core/search/result_text.h"
#include "core/text/encoding.h"
#include "core/web/decode_text.h"

namespace xyx::test {

// A UTF-8 text as a UTF-16 body with its byte-order mark.
inline std::string Utf16Body(const std::string& utf8, bool bigEndian) {
  const std::u16string units = LocalToUtf16(Utf8ToLocalText(Utf8View(utf8)));
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : units) {
    const char lo = static_cast<char>(u & 0xFF);
    const char hi = static_cast<char>(u >> 8);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

using Fields = std::array<std::string, 5>;

struct ReplyReading {
  std::vector<Fields> records;  // after the last reset, for a streamed reading
  bool resultText = false;
  bool ended = false;
  std::size_t counted = 0;  // the count the reading reported
  LocalText reply;
  int resets = 0;
};

inline Fields FieldsOf(const RecordView& r) {
  return {std::string(r.size.view()), std::string(r.hash.view()), std::string(r.actor.view()),
          std::string(r.extra.view()), std::string(r.name.view())};
}

inline void ReadRecords(std::string_view resultText, std::vector<Fields>& out) {
  ResultRecordReader reader{LocalView(resultText)};
  RecordView record;
  bool isRecord = false;
  while (reader.Next(record, isRecord)) {
    if (isRecord) out.push_back(FieldsOf(record));
  }
}

// The whole-body rules, with what a streamed reading adds: the exact marker without
// "</return>" gives the lines after it that are complete (ended by LF, or by a 0x1A, which ends
// them all); and a body whose transfer was cut (`whole` false) loses a UTF-8 character that the
// cut left unfinished at its end, unless it starts with a UTF-16 byte-order mark.
inline ReplyReading ReadWholeReply(std::string_view body, bool whole = true) {
  std::string bytes(body);
  if (!whole && !bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF")) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
      const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
      if ((c & 0xC0) == 0x80) continue;
      const std::size_t need = c >= 0xF0 && c <= 0xF4   ? 4
                               : c >= 0xE0 && c <= 0xEF ? 3
                               : c >= 0xC2 && c <= 0xDF ? 2
                                                        : 1;
      if (back < need) bytes.resize(bytes.size() - back);
      break;
    }
  }
  const LocalText text = DecodeText(RawView(bytes));
  ReplyReading out;
  const std::size_t marker = FindText(text.view(), ResultHead().view());
  if (const auto view = ResultTextView(text)) {
    out.resultText = out.ended = true;
    ReadRecords(view->view(), out.records);
  } else if (marker != npos) {
    const std::string_view rest = text.view().substr(marker + ResultHead().size());
    std::size_t complete = 0;
    for (std::size_t i = 0; i < rest.size(); i += CharLength(rest, i)) {
      if (rest[i] == '\n') complete = i + 1;
      if (rest[i] == '\x1A') {
        complete = i + 1;
        break;
      }
    }
    out.resultText = true;
    ReadRecords(rest.substr(0, complete), out.records);
  } else if (const auto toolkit = ResultText(text)) {
    out.resultText = out.ended = true;
    ReadRecords(toolkit->view(), out.records);
  } else {
    out.reply = text;
  }
  out.counted = out.records.size();
  return out;
}

// ReplyStreamReader fed `body` in pieces that end at `splits` (ascending offsets).
inline ReplyReading ReadReplyInPieces(std::string_view body, const std::vector<std::size_t>& splits,
                                      bool whole = true) {
  ReplyReading out;
  ReplyStreamReader reader([&](const RecordView& r) { out.records.push_back(FieldsOf(r)); },
                           [&] {
                             out.records.clear();
                             ++out.resets;
                           });
  std::size_t from = 0;
  for (std::size_t at : splits) {
    if (at < from || at > body.size()) continue;
    reader.Feed(RawView(body.substr(from, at - from)));
    from = at;
  }
  reader.Feed(RawView(body.substr(from)));
  ReplyStreamReader::End end = reader.Finish(whole);
  out.resultText = end.resultText;
  out.ended = end.ended;
  out.counted = end.records;
  out.reply = std::move(end.reply);
  return out;
}

}  // namespace xyx::test
