#include "core/search/return_element.h"

namespace xyx {

namespace {

enum class Kind { kTag, kCdata, kSkipped };

struct Markup {
  Kind kind = Kind::kSkipped;
  std::size_t end = 0;     // just past the markup
  std::string_view name;   // kTag: the qualified name
  bool closing = false;    // kTag: </name>
  bool empty = false;      // kTag: <name/>
  std::string_view cdata;  // kCdata: the section's text
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view LocalName(std::string_view qualified) {
  const std::size_t colon = qualified.find(':');
  return colon == npos ? qualified : qualified.substr(colon + 1);
}

// The end of a tag whose name ends at `i`: attribute values are quoted and may hold ">".
std::optional<Markup> ReadTagEnd(std::string_view text, std::size_t i, Markup tag) {
  while (i < text.size()) {
    const char c = text[i];
    if (c == '>') {
      tag.end = i + 1;
      return tag;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '>') {
      tag.empty = true;
      tag.end = i + 2;
      return tag;
    }
    if (c == '"' || c == '\'') {
      const std::size_t close = FindText(text, std::string_view(&c, 1), i + 1);
      if (close == npos) return std::nullopt;
      i = close + 1;
      continue;
    }
    i += CharLength(text, i);
  }
  return std::nullopt;
}

// The markup that starts with the "<" at `at`; nothing when it is not closed or names nothing.
std::optional<Markup> ReadMarkup(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  Markup m;
  auto through = [&](std::size_t from, std::string_view close) -> std::optional<Markup> {
    const std::size_t found = FindText(text, close, at + from);
    if (found == npos) return std::nullopt;
    m.end = found + close.size();
    return m;
  };
  if (rest.starts_with("<!--")) return through(4, "-->");
  if (rest.starts_with("<?")) return through(2, "?>");
  if (rest.starts_with("<![CDATA[")) {
    m.kind = Kind::kCdata;
    auto section = through(9, "]]>");
    if (section) section->cdata = text.substr(at + 9, section->end - 3 - (at + 9));
    return section;
  }
  if (rest.starts_with("<!")) {
    // A declaration; an internal subset in brackets may hold ">".
    const std::size_t gt = FindText(text, ">", at + 2);
    const std::size_t bracket = FindText(text.substr(0, gt == npos ? text.size() : gt), "[", at);
    if (bracket == npos) return gt == npos ? std::nullopt : through(2, ">");
    const std::size_t close = FindText(text, "]", bracket + 1);
    if (close == npos) return std::nullopt;
    return through(close + 1 - at, ">");
  }
  m.kind = Kind::kTag;
  std::size_t i = at + 1;
  if (i < text.size() && text[i] == '/') {
    m.closing = true;
    ++i;
  }
  // Name characters are never blanks, "/" or ">", nor is a second byte.
  const std::size_t nameStart = i;
  while (i < text.size() && !IsBlank(text[i]) && text[i] != '/' && text[i] != '>') ++i;
  m.name = text.substr(nameStart, i - nameStart);
  if (m.name.empty()) return std::nullopt;
  return ReadTagEnd(text, i, m);
}

void AppendCdata(Text& out, std::string_view cdata) {
  for (std::size_t i = 0; i < cdata.size(); ++i) {
    if (cdata[i] == '&') {
      out += "&amp;";
    } else {
      out += cdata[i];
    }
  }
}

}  // namespace

std::optional<Text> ReturnElementText(std::string_view reply) {
  std::size_t pos = 0;
  std::optional<Markup> start;
  while (!start) {
    const std::size_t lt = FindText(reply, "<", pos);
    if (lt == npos) return std::nullopt;
    const auto m = ReadMarkup(reply, lt);
    if (!m) return std::nullopt;
    pos = m->end;
    if (m->kind == Kind::kTag && !m->closing && LocalName(m->name) == "return") start = m;
  }
  Text out;
  if (start->empty) return out;
  std::size_t depth = 0;
  for (;;) {
    const std::size_t lt = FindText(reply, "<", pos);
    if (lt == npos) return std::nullopt;
    out.append(reply.substr(pos, lt - pos));
    const auto m = ReadMarkup(reply, lt);
    if (!m) return std::nullopt;
    pos = m->end;
    if (m->kind == Kind::kCdata) {
      AppendCdata(out, m->cdata);
    } else if (m->kind == Kind::kTag && m->closing) {
      if (depth == 0) {
        if (m->name != start->name) return std::nullopt;
        return out;
      }
      --depth;
    } else if (m->kind == Kind::kTag && !m->empty) {
      ++depth;
    }
  }
}

}  // namespace xyx
