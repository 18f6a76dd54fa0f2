// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "conninfo.h"

#include <vector>

namespace xyx::service {

namespace {

// Both Secrets and IsPostgresUri compare these against the start of the text; neither is a prefix
// of the other, so at most one can match.
constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

// A password's place in the URI as byte offset and length, in its raw form, which may still be
// percent-encoded.
struct Secret {
  std::size_t at;
  std::size_t length;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes %XX escapes of either letter case; a '%' without two hex digits after it is copied as it
// is, so "a%41" gives "aA" and "a%4" stays "a%4". '+' is left alone.
std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// Where the passwords are in a URI: after the user name and as the "password" parameter,
// wherever libpq would read them.
std::vector<Secret> Secrets(std::string_view uri) {
  std::vector<Secret> secrets;
  // Stays npos unless the URI starts with one of the schemes; any other text has no secrets to
  // hide.
  std::size_t start = std::string_view::npos;
  for (const auto scheme : kSchemes) {
    if (uri.substr(0, scheme.size()) == scheme) start = scheme.size();
  }
  if (start == std::string_view::npos) return secrets;
  // The user part ends at the first "@" before the path.
  const std::size_t end = uri.find_first_of("@/", start);
  // Where the host list begins: just after the '@' when there is a user part, else right after the
  // scheme.
  std::size_t hosts = start;
  if (end != std::string_view::npos && uri[end] == '@') {
    const std::size_t colon = uri.find(':', start);
    if (colon < end) secrets.push_back({colon + 1, end - colon - 1});
    hosts = end + 1;
  }
  // Searching from the hosts keeps a '?' inside the password from being taken for the query.
  const std::size_t query = uri.find('?', hosts);
  if (query != std::string_view::npos) {
    // Each '&'-separated parameter whose decoded name is "password" gives the span of its raw
    // value; "pass%77ord=x" counts too, and an empty value gives a span of length 0.
    for (std::size_t p = query + 1; p < uri.size();) {
      std::size_t amp = uri.find('&', p);
      if (amp == std::string_view::npos) amp = uri.size();
      const std::string_view param = uri.substr(p, amp - p);
      const std::size_t eq = param.find('=');
      if (eq != std::string_view::npos && PercentDecoded(param.substr(0, eq)) == "password") {
        secrets.push_back({p + eq + 1, param.size() - eq - 1});
      }
      p = amp + 1;
    }
  }
  return secrets;
}

// The search resumes after the inserted text, so a `with` that contains `what` cannot make the
// loop run forever.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

bool IsPostgresUri(std::string_view db) {
  for (const auto scheme : kSchemes) {
    if (db.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

// Each password span becomes "***"; the spans are in ascending order, which is why walking them
// backwards keeps the offsets still to be used correct.
std::string RedactUri(std::string_view uri) {
  std::string out(uri);
  const auto secrets = Secrets(uri);
  // From the last, so that earlier positions stay valid.
  for (auto it = secrets.rbegin(); it != secrets.rend(); ++it) {
    out.replace(it->at, it->length, "***");
  }
  return out;
}

// Hides every password of `uri` in the message, both as written and percent-decoded, since a
// library may quote either, then folds each run of spaces, tabs and line ends into one space.
// Leading and trailing blanks vanish: "a \n b\n" gives "a b".
std::string OneLine(std::string_view message, std::string_view uri) {
  std::string text(message);
  for (const auto& secret : Secrets(uri)) {
    const std::string_view raw = uri.substr(secret.at, secret.length);
    ReplaceAll(text, raw, "***");
    ReplaceAll(text, PercentDecoded(raw), "***");
  }
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      // A pending blank is only noted once something has been written, and it is emitted only
      // before the next visible byte, so no trailing space is ever added.
      blank = !out.empty();
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace xyx::service
