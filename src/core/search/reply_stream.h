// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A search reply read while its body arrives. The common reply (UTF-8 from our service, without
// byte-order mark or <meta> charset) is decoded and read chunk by chunk: each record goes out
// as soon as its line is complete. Whatever could make the whole body decode differently (a
// byte that is not UTF-8, a "<meta" anywhere, a UTF-16 byte-order mark, a body of under three
// bytes) is settled at the end with the whole-body decoding of the body's bytes, kept out of
// memory meanwhile.
//
// Two things differ from reading the whole body at once: a reply with the exact start marker
// but no "</return>" after it gives the lines after the marker that arrived complete (a last
// line without its line end is not one of them); and a body whose transfer was cut short is
// read without a UTF-8 character that the cut left incomplete at its very end (unless the
// body starts with a UTF-16 byte-order mark), so that a cut does not turn a UTF-8 reply into
// local text. Bytes beyond the body cap are not read.

#include <cstddef>
#include <functional>
#include <memory>

#include "core/search/result_text.h"  // RecordView
#include "core/text/typed_text.h"     // RawView, LocalText

namespace xyx {

// Reads a search reply as its body arrives, split anywhere, and hands over each record of the
// result text as soon as its line is complete. What it hands over equals what the whole-body
// rules give for the same body.
class ReplyStreamReader {
 public:
  // One record, in reply order; the views are valid only during the call.
  using RecordFn = std::function<void(const RecordView& record)>;
  // Every record handed over so far is withdrawn (the decoding was decided differently once more
  // of the body was known); the records follow again from the first.
  using ResetFn = std::function<void()>;

  ReplyStreamReader(RecordFn onRecord, ResetFn onReset);
  ~ReplyStreamReader();
  ReplyStreamReader(const ReplyStreamReader&) = delete;
  ReplyStreamReader& operator=(const ReplyStreamReader&) = delete;

  // Body bytes as they arrive.
  void Feed(RawView bytes);

  struct End {
    bool resultText = false;  // the reply holds a result text (exact marker or toolkit return
                              // element)
    bool ended = false;       // ... and its end arrived ("</return>" after the exact marker; always
                              // true for the toolkit path when found)
    std::size_t records = 0;  // records handed over since the last reset
    // The decoded reply, kept only when it holds no result text (the caller looks for a SOAP
    // fault in it); empty otherwise.
    LocalText reply{};
  };
  // The body's end: `whole` tells whether the transfer delivered all of it (false: cut short,
  // too large, aborted; then the records of the lines that did arrive complete stand, decided
  // by the same rules applied to the bytes that arrived). May hand over further records (and
  // at most one reset) before it returns. Once only; later calls give an empty End.
  End Finish(bool whole);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace xyx
