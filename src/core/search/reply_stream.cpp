// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/reply_stream.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/platform/file_descriptor.h"
#include "core/platform/temp_file.h"
#include "core/search/protocol.h"
#include "core/search/return_element.h"
#include "core/text/local_text.h"
#include "core/text/utf8_to_gb18030.h"
#include "core/web/decode_text.h"
#include "core/web/http_request.h"

namespace xyx {

namespace {

using End = ReplyStreamReader::End;

// The most body bytes read: the transfer's cap, so that the kept bytes stay bounded.
constexpr std::size_t kMaxBodyBytes = HttpRequest::kDefaultMaxBodyBytes;

// How many bytes the UTF-8 sequence that `lead` starts needs; 1 for anything that cannot start
// one (the conversion rejects those).
std::size_t SequenceLength(char lead) {
  const auto c = static_cast<unsigned char>(lead);
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 1;
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// How many bytes at the end of `bytes` begin a UTF-8 character that they do not complete: a
// lead byte among the last three, followed only by continuation bytes, fewer than it needs.
std::size_t IncompleteUtf8Tail(std::string_view bytes) {
  const std::size_t n = bytes.size();
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, n); ++back) {
    const char c = bytes[n - back];
    if (IsContinuation(c)) continue;
    return back < SequenceLength(c) ? back : 0;
  }
  return 0;
}

bool StartsWithUtf16Bom(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// "<meta" in any letter case: what DetectMetaCharset needs before it can find a charset.
bool ContainsMetaTag(std::string_view bytes) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (end - p >= 5) {
    p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p - 4)));
    if (p == nullptr) return false;
    if ((p[1] | 0x20) == 'm' && (p[2] | 0x20) == 'e' && (p[3] | 0x20) == 't' &&
        (p[4] | 0x20) == 'a') {
      return true;
    }
    ++p;
  }
  return false;
}

// The last `c` at a character start of `text`, which begins at one.
std::size_t LastAt(std::string_view text, char c) {
  std::size_t pos = text.rfind(c);
  while (pos != npos && !IsCharStart(text, 0, pos)) pos = pos == 0 ? npos : text.rfind(c, pos - 1);
  return pos;
}

// Where a search for `size` bytes that found nothing in `text` from the character start `from`
// goes on once more text follows: the first character start from which a match could still
// reach past the present end.
std::size_t ResumeAt(std::string_view text, std::size_t from, std::size_t size) {
  if (text.size() < from + size) return from;
  const std::size_t target = text.size() - size + 1;
  // A second byte cannot start a match, and its lead byte's match would lie within the text.
  return IsCharStart(text, from, target) ? target : target + 1;
}

// The body's bytes, for decoding the whole body at the end when that is needed: the first
// megabyte in memory, then in a file without a name, so that a large reply's bytes are not
// resident beside its records. When the file cannot be made or written, the rest stays in
// memory.
class RawStore {
 public:
  void Append(std::string_view bytes) {
    memory_.append(bytes);
    if (memory_.size() >= kBatch && !fileFailed_) Spill();
  }
  std::size_t size() const { return fileBytes_ + memory_.size(); }

  // Every byte so far; nothing when the file cannot be read back.
  std::optional<std::string> ReadAll() const {
    std::string all(fileBytes_, '\0');
    if (fileBytes_ > 0 && !ReadAllAt(file_.get(), 0, all.data(), fileBytes_)) return std::nullopt;
    all.append(memory_);
    return all;
  }

  void Clear() {
    file_ = FileDescriptor();
    fileBytes_ = 0;
    memory_ = std::string();
  }

 private:
  static constexpr std::size_t kBatch = std::size_t{1} << 20;

  void Spill() {
    if (!file_.valid()) file_ = CreateUnnamedTemporaryFile(TemporaryDirectory());
    // A failed write may leave part of the batch in the file; only fileBytes_ of it count.
    if (!file_.valid() || !WriteAll(file_.get(), memory_)) {
      fileFailed_ = true;
      return;
    }
    fileBytes_ += memory_.size();
    memory_.clear();
  }

  FileDescriptor file_;
  std::size_t fileBytes_ = 0;  // the first bytes, in the file
  std::string memory_;         // the bytes after them
  bool fileFailed_ = false;
};

// Reads decoded reply text given in pieces, each beginning at a character start: finds the
// result text after the exact start marker and hands over the records of its lines as they
// complete; without the marker it keeps the text and looks for a toolkit's return element at
// the end.
class TextReader {
 public:
  explicit TextReader(const ReplyStreamReader::RecordFn& onRecord) : onRecord_(onRecord) {}

  void Feed(std::string_view text) {
    if (cut_ || ended_) return;
    // Decoded text ends at its first zero byte.
    if (const void* zero = std::memchr(text.data(), '\0', text.size())) {
      text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()));
      cut_ = true;
    }
    if (!text.empty()) hasText_ = true;
    if (inResult_) {
      ReadResult(text);
      return;
    }
    const std::string_view head = ResultHead().view();
    if (reply_.empty()) {
      const std::size_t at = FindText(text, head);
      if (at != npos) {
        inResult_ = true;
        ReadResult(text.substr(at + head.size()));
        return;
      }
      reply_.assign(text);
    } else {
      reply_.append(text);
      const std::size_t at = FindText(reply_, head, headFrom_);
      if (at != npos) {
        inResult_ = true;
        const std::string rest = reply_.substr(at + head.size());
        reply_ = std::string();
        ReadResult(rest);
        return;
      }
    }
    headFrom_ = ResumeAt(reply_, headFrom_, head.size());
  }

  // The whole decoded text at once; kept without a copy when it holds no exact marker.
  void FeedWhole(std::string text) {
    if (reply_.empty() && !inResult_ && text.find('\0') == npos &&
        FindText(text, ResultHead().view()) == npos) {
      hasText_ = !text.empty();
      reply_ = std::move(text);
      headFrom_ = ResumeAt(reply_, 0, ResultHead().size());
      return;
    }
    Feed(text);
  }

  bool HasText() const { return hasText_; }
  std::size_t records() const { return records_; }

  End Finish() {
    End end;
    if (inResult_) {
      // Without "</return>" the unfinished line is no record: it may be cut anywhere.
      end.resultText = true;
      end.ended = ended_;
    } else if (const auto text = ReturnElementText(LocalView(reply_))) {
      end.resultText = true;
      end.ended = true;
      ReadLines(text->view());
    } else {
      end.reply = LocalText(std::move(reply_));
    }
    end.records = records_;
    return end;
  }

 private:
  // Result text that follows what came before, from a character start.
  void ReadResult(std::string_view text) {
    if (ended_) return;
    if (recordsEnded_) {
      WaitForTail(text);
      return;
    }
    if (!line_.empty()) {
      // Complete the waiting line; "</return>" may begin in what waited.
      const std::size_t end = std::min(FindText(text, "\n"), FindText(text, "\x1A"));
      const std::size_t take = end == npos ? text.size() : end + 1;
      line_.append(text.substr(0, take));
      text.remove_prefix(take);
      const std::size_t tail = FindText(line_, kResultTail, tailFrom_);
      if (tail != npos) {
        ReadLines(std::string_view(line_).substr(0, tail));
        ended_ = true;
        line_ = std::string();
        return;
      }
      if (end == npos) {
        tailFrom_ = ResumeAt(line_, tailFrom_, kResultTail.size());
        return;
      }
      ReadLines(line_);
      const bool stop = line_.back() == '\x1A';
      line_.clear();
      tailFrom_ = 0;
      if (stop) {
        recordsEnded_ = true;
        WaitForTail(text);
        return;
      }
    }
    // Whole lines are read where they stand; only an unfinished last line is copied.
    const std::size_t tail = FindText(text, kResultTail);
    const std::string_view result = text.substr(0, tail);
    if (const std::size_t stop = FindText(result, "\x1A"); stop != npos) {
      ReadLines(result.substr(0, stop + 1));
      recordsEnded_ = true;
      if (tail != npos) {
        ended_ = true;
      } else {
        WaitForTail(text.substr(stop + 1));
      }
      return;
    }
    if (tail != npos) {
      ReadLines(result);
      ended_ = true;
      return;
    }
    const std::size_t last = LastAt(text, '\n');
    const std::size_t complete = last == npos ? 0 : last + 1;
    ReadLines(text.substr(0, complete));
    line_.assign(text.substr(complete));
    tailFrom_ = ResumeAt(line_, 0, kResultTail.size());
  }

  // After a 0x1A no line counts any more; only whether "</return>" comes is still open. Keeps
  // the last few bytes, from a character start.
  void WaitForTail(std::string_view text) {
    line_.append(text);
    if (FindText(line_, kResultTail, tailFrom_) != npos) {
      ended_ = true;
      line_ = std::string();
      return;
    }
    line_.erase(0, ResumeAt(line_, tailFrom_, kResultTail.size()));
    tailFrom_ = 0;
  }

  void ReadLines(std::string_view lines) {
    ResultRecordReader reader{LocalView(lines)};
    RecordView record;
    bool isRecord = false;
    while (reader.Next(record, isRecord)) {
      if (!isRecord) continue;
      ++records_;
      onRecord_(record);
    }
  }

  const ReplyStreamReader::RecordFn& onRecord_;
  bool hasText_ = false;   // the text holds a byte before any zero byte
  bool cut_ = false;       // a zero byte ended the text
  bool inResult_ = false;  // the exact start marker has come
  std::string reply_;      // before the marker: all text so far
  std::size_t headFrom_ = 0;
  std::string line_;  // in the result text: the unfinished line; after a 0x1A, the last bytes
  std::size_t tailFrom_ = 0;   // in line_, where "</return>" may still begin
  bool recordsEnded_ = false;  // a 0x1A ended the lines
  bool ended_ = false;         // "</return>" has come
  std::size_t records_ = 0;
};

}  // namespace

struct ReplyStreamReader::Impl {
  Impl(RecordFn record, ResetFn reset)
      : onRecord(std::move(record)), onReset(std::move(reset)), text(std::in_place, onRecord) {}

  enum class Mode {
    kFirstBytes,  // fewer than three bytes: the byte-order mark is not known yet
    kUtf8,        // read as strict UTF-8 while it arrives
    kWholeBody,   // decided at the end, from the whole body
  };

  void Decide() {
    const std::string first = std::move(firstBytes);
    if (StartsWithUtf16Bom(first)) {
      mode = Mode::kWholeBody;
      return;
    }
    mode = Mode::kUtf8;
    bom = first.starts_with("\xEF\xBB\xBF");
    ReadUtf8(bom ? std::string_view(first).substr(3) : std::string_view(first));
  }

  void ReadUtf8(std::string_view bytes) {
    if (!bom && !metaSeen) WatchMeta(bytes);
    if (!partial.empty()) {
      // Complete the character that the last piece began.
      const std::size_t need = SequenceLength(partial[0]) - partial.size();
      const std::size_t take = std::min(need, bytes.size());
      partial.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      if (take < need) {
        if (!std::all_of(partial.begin() + 1, partial.end(), IsContinuation)) GiveUp();
        return;
      }
      if (!Convert(partial)) return;
      partial.clear();
    }
    const std::size_t hold = IncompleteUtf8Tail(bytes);
    if (!Convert(bytes.substr(0, bytes.size() - hold))) return;
    partial.assign(bytes.substr(bytes.size() - hold));
  }

  bool Convert(std::string_view bytes) {
    if (bytes.empty()) return true;
    const std::optional<std::string> local = Utf8ToGb18030(bytes);
    if (!local) {
      GiveUp();
      return false;
    }
    text->Feed(*local);
    return true;
  }

  // A "<meta" may declare a charset; it may also stand across two pieces.
  void WatchMeta(std::string_view bytes) {
    std::string edge = metaEdge;
    edge.append(bytes.substr(0, 4));
    if (ContainsMetaTag(edge) || ContainsMetaTag(bytes)) {
      metaSeen = true;
      return;
    }
    metaEdge.append(bytes.substr(bytes.size() - std::min<std::size_t>(4, bytes.size())));
    if (metaEdge.size() > 4) metaEdge.erase(0, metaEdge.size() - 4);
  }

  // The body is not strict UTF-8: what it gives is decided from the whole body at the end.
  void GiveUp() {
    mode = Mode::kWholeBody;
    handed = text->records();
    text.reset();
    partial.clear();
  }

  // The body as the whole-body rules read it; a cut transfer leaves out a UTF-8 character it
  // cut short.
  std::optional<std::string> Body(bool whole) const {
    std::optional<std::string> body = raw.ReadAll();
    if (body && !whole && !StartsWithUtf16Bom(*body)) {
      body->resize(body->size() - IncompleteUtf8Tail(*body));
    }
    return body;
  }

  RecordFn onRecord;
  ResetFn onReset;
  RawStore raw;
  bool dropped = false;  // bytes beyond the cap came and were not read
  Mode mode = Mode::kFirstBytes;
  std::string firstBytes;
  bool bom = false;
  std::string partial;  // the start of a UTF-8 character whose other bytes are still to come
  bool metaSeen = false;
  std::string metaEdge;            // the last bytes of the body, for a "<meta" across two pieces
  std::optional<TextReader> text;  // the text read as UTF-8, while that stands
  std::size_t handed = 0;          // records handed over before giving up on UTF-8
  bool finished = false;
};

ReplyStreamReader::ReplyStreamReader(RecordFn onRecord, ResetFn onReset)
    : impl_(std::make_unique<Impl>(std::move(onRecord), std::move(onReset))) {}

ReplyStreamReader::~ReplyStreamReader() = default;

void ReplyStreamReader::Feed(RawView bytes) {
  Impl& s = *impl_;
  if (s.finished) return;
  std::string_view data = bytes.view();
  const std::size_t room = kMaxBodyBytes - s.raw.size();
  if (data.size() > room) {
    s.dropped = true;
    data = data.substr(0, room);
  }
  if (data.empty()) return;
  s.raw.Append(data);
  if (s.mode == Impl::Mode::kFirstBytes) {
    s.firstBytes.append(data);
    if (s.firstBytes.size() >= 3) s.Decide();
  } else if (s.mode == Impl::Mode::kUtf8) {
    s.ReadUtf8(data);
  }
}

ReplyStreamReader::End ReplyStreamReader::Finish(bool whole) {
  Impl& s = *impl_;
  if (s.finished) return {};
  s.finished = true;
  if (s.dropped) whole = false;
  if (s.mode == Impl::Mode::kUtf8 && !s.partial.empty()) {
    if (whole) {
      s.GiveUp();  // a character the body never completes
    } else {
      s.partial.clear();
    }
  }
  std::optional<LocalText> decoded;
  if (s.mode == Impl::Mode::kUtf8) {
    // What was read stands when the whole body decodes as strict UTF-8 too: it is valid, not
    // empty, and any "<meta" in it declares UTF-8 or nothing.
    bool stands = s.text->HasText();
    if (stands && !s.bom && s.metaSeen) {
      const std::optional<std::string> body = s.Body(whole);
      int kind = kDetectEncoding;
      if (body) decoded = DecodeText(RawView(*body), kDetectEncoding, kind);
      stands = body && kind == kUtf8;
    }
    if (stands) {
      s.raw.Clear();
      return s.text->Finish();
    }
    s.GiveUp();
  }
  if (!decoded) {
    if (const std::optional<std::string> body = s.Body(whole)) {
      decoded = DecodeText(RawView(*body));
    }
  }
  s.raw.Clear();
  if (s.handed > 0) s.onReset();
  if (!decoded) return {};  // the kept bytes could not be read back
  TextReader replay(s.onRecord);
  replay.FeedWhole(std::move(*decoded).str());
  return replay.Finish();
}

}  // namespace xyx
