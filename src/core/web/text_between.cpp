// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/web/text_between.h"

#include <optional>

namespace xyx {

namespace {

// A search copy of the source: markers stand in for an empty head or tail.
struct Prepared {
  // An empty head or tail is replaced by HeadMarker or TailMarker here, so the searches below
  // never see an empty needle.
  std::string head;
  std::string tail;
  std::string copy;  // used only when a marker was added
  bool marked = false;
  // Positions found in this view are offsets into the marked copy when a marker was added, so
  // Between must cut from the same view and not from the source.
  std::string_view View(std::string_view source) const { return marked ? copy : source; }
};

// An empty head puts HeadMarker in front of a copy of the source, and an empty tail puts
// TailMarker at its end, so the ordinary search reaches the start or end of the text. For example,
// source "abc" with head "" and tail "c" gives HeadMarker+"abc": h 0, t 10, and Between yields
// "ab".
Prepared Prepare(std::string_view source, std::string head, std::string tail) {
  Prepared p;
  const bool noHead = head.empty();
  const bool noTail = tail.empty();
  p.head = noHead ? std::string(HeadMarker.view()) : std::move(head);
  p.tail = noTail ? std::string(TailMarker.view()) : std::move(tail);
  // The source is copied only when a marker is needed; otherwise the search runs on the source
  // itself.
  if (noHead || noTail) {
    p.marked = true;
    // Both markers are 8 bytes, so this covers the case where both are added.
    p.copy.reserve(source.size() + 2 * HeadMarker.size());
    if (noHead) p.copy.append(HeadMarker.view());
    p.copy.append(source);
    if (noTail) p.copy.append(TailMarker.view());
  }
  return p;
}

// 0-based index where a forward search may begin for a 1-based start position.
std::optional<std::size_t> ForwardFrom(std::int64_t start, std::size_t size) {
  // Positions 1 and below all start at the beginning. A start one past the end is still accepted:
  // with size 10, start 11 gives index 10, and start 12 finds nothing.
  if (start <= 1) return 0;
  if (static_cast<std::uint64_t>(start - 1) > size) return std::nullopt;
  return static_cast<std::size_t>(start - 1);
}

struct Pair {
  std::size_t h;
  std::size_t t;
};

// The tail is searched only from the end of the head, so head and tail never overlap.
std::optional<Pair> FindForward(std::string_view text, std::string_view head, std::string_view tail,
                                std::int64_t start, Case mode) {
  const auto from = ForwardFrom(start, text.size());
  if (!from) return std::nullopt;
  const std::size_t h = FindText(text, head, *from, mode);
  if (h == npos) return std::nullopt;
  const std::size_t t = FindText(text, tail, h + head.size(), mode);
  if (t == npos) return std::nullopt;
  return Pair{h, t};
}

// Finds the last tail below `end` and then the last head before that tail, which gives the pair
// nearest before the start position.
std::optional<Pair> FindBackward(std::string_view text, std::string_view head,
                                 std::string_view tail, std::int64_t start, Case mode) {
  // A tail that "ends before" 1-based position `start` ends at or before 0-based start - 1.
  std::size_t end = text.size();
  // A start below 1 or past the text leaves `end` at the size, so the whole text is searched; for
  // example, start 5 in a text of 20 bytes gives end 4.
  if (start >= 1 && static_cast<std::uint64_t>(start - 1) < text.size()) {
    end = static_cast<std::size_t>(start - 1);
  }
  const std::size_t t = FindLastText(text, tail, end, mode);
  if (t == npos) return std::nullopt;
  const std::size_t h = FindLastText(text, head, t, mode);
  if (h == npos) return std::nullopt;
  return Pair{h, t};
}

// Finds the first tail from the start and then the head nearest before it, which gives the
// innermost pair around that tail. Case is always ignored here.
std::optional<Pair> FindTailFirst(std::string_view text, std::string_view head,
                                  std::string_view tail, std::int64_t start) {
  const auto from = ForwardFrom(start, text.size());
  if (!from) return std::nullopt;
  const std::size_t t = FindText(text, tail, *from, Case::IgnoreAscii);
  if (t == npos) return std::nullopt;
  const std::size_t h = FindLastText(text, head, t, Case::IgnoreAscii);
  if (h == npos) return std::nullopt;
  return Pair{h, t};
}

// The piece begins skipAfterHead bytes after the head's end and stops dropBeforeTail bytes before
// the tail. For example, h 2, head length 3, t 10, skip 1 and drop 2 give begin 6 and length 2.
std::string_view Between(std::string_view text, const Pair& p, std::size_t headLength,
                         int skipAfterHead, int dropBeforeTail) {
  const std::int64_t begin = static_cast<std::int64_t>(p.h + headLength) + skipAfterHead;
  const std::int64_t length = static_cast<std::int64_t>(p.t) - begin - dropBeforeTail;
  // A length of zero or less, or a begin outside the text, yields an empty view rather than an
  // out-of-range substr.
  if (length <= 0 || begin < 0 || static_cast<std::uint64_t>(begin) >= text.size()) return {};
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(length));
}

std::string WithoutDoubleQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != '"') out.push_back(c);
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  return ReplaceAll(text, "''", "\"");
}

}  // namespace

LocalText UnescapeQuotes(LocalView text) {
  return LocalText(Unescaped(text.view()));
}

std::optional<LocalView> TextBetweenView(LocalView source, LocalView head, LocalView tail,
                                         int skipAfterHead, int dropBeforeTail,
                                         std::int64_t* startPosition, Case mode) {
  // A view must point into the source, so no marked copy is possible here; an empty head or tail
  // is refused instead.
  if (head.empty() || tail.empty()) return std::nullopt;
  const auto found = FindForward(source.view(), head.view(), tail.view(),
                                 startPosition ? *startPosition : 0, mode);
  if (!found) return std::nullopt;
  // The next search starts at the byte after the tail. For example, a 4-byte tail at index 10
  // gives the 1-based start 15.
  if (startPosition) *startPosition = static_cast<std::int64_t>(found->t + tail.size()) + 1;
  return LocalView(Between(source.view(), *found, head.size(), skipAfterHead, dropBeforeTail));
}

LocalText TextBetween(LocalView sourceText, LocalView headText, LocalView tailText,
                      int skipAfterHead, int dropBeforeTail, std::int64_t* startPosition,
                      bool backwards, bool unescape, Case mode) {
  const std::string_view source = sourceText.view();
  const std::string_view head = headText.view();
  const std::string_view tail = tailText.view();
  // Only head and tail are unescaped, never the source. Unescaping happens before Prepare, so an
  // empty head or tail still gets its marker.
  const Prepared p = unescape ? Prepare(source, Unescaped(head), Unescaped(tail))
                              : Prepare(source, std::string(head), std::string(tail));
  const std::string_view text = p.View(source);
  const std::int64_t start = startPosition ? *startPosition : 0;
  const auto found = backwards ? FindBackward(text, p.head, p.tail, start, mode)
                               : FindForward(text, p.head, p.tail, start, mode);
  if (!found) return LocalText();
  // Backwards, the next start is the head's own 1-based position, so a following backwards search
  // finds a pair that ends before it.
  if (startPosition) {
    *startPosition = backwards ? static_cast<std::int64_t>(found->h) + 1
                               : static_cast<std::int64_t>(found->t + p.tail.size()) + 1;
  }
  return LocalText(Between(text, *found, p.head.size(), skipAfterHead, dropBeforeTail));
}

LocalText TextBetweenLenient(LocalView sourceText, LocalView head, LocalView tail,
                             std::int64_t& startPosition, bool tailFirst, int skipAfterHead,
                             int dropBeforeTail, bool keepQuotes) {
  const std::string_view source = sourceText.view();
  std::string h = keepQuotes ? std::string(head.view()) : Unescaped(head.view());
  std::string t = keepQuotes ? std::string(tail.view()) : Unescaped(tail.view());
  // The first try uses the head and tail as given or unescaped; the second uses them with every
  // '"' removed. startPosition is written only on success.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt == 1) {
      std::string bareHead = WithoutDoubleQuotes(h);
      std::string bareTail = WithoutDoubleQuotes(t);
      // Nothing to strip means the second try would repeat the first.
      if (bareHead == h && bareTail == t) break;
      h = std::move(bareHead);
      t = std::move(bareTail);
    }
    // Each try prepares its own view, because removing quotes can leave a head or tail empty, and
    // then it needs a marker.
    const Prepared p = Prepare(source, h, t);
    const std::string_view text = p.View(source);
    const auto found = tailFirst
                           ? FindTailFirst(text, p.head, p.tail, startPosition)
                           : FindForward(text, p.head, p.tail, startPosition, Case::IgnoreAscii);
    if (!found) continue;
    // Both the tail-first search and the forward search move startPosition past the tail.
    startPosition = static_cast<std::int64_t>(found->t + p.tail.size()) + 1;
    return LocalText(Between(text, *found, p.head.size(), skipAfterHead, dropBeforeTail));
  }
  return LocalText();
}

bool ContainsAnyOrAll(LocalView text, LocalView list, bool any) {
  const std::vector<std::string> alternatives =
      SplitText(list.view(), kAlternativeSeparator.view());
  if (alternatives.empty()) return !any;
  // With `any`, the loop stops at the first alternative that occurs; without it, at the first one
  // that is missing. Reaching the end means none occurred (any) or all occurred (all).
  for (const std::string& alternative : alternatives) {
    const bool occurs = FindText(text.view(), alternative, 0, Case::IgnoreAscii) != npos;
    if (any && occurs) return true;
    if (!any && !occurs) return false;
  }
  return !any;
}

}  // namespace xyx
