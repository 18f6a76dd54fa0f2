// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/catalogue/conninfo.h"

#include <vector>

namespace xyx::service {

namespace {

constexpr std::string_view kSchemes[] = {"postgresql://", "postgres://"};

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
  std::size_t start = std::string_view::npos;
  for (const auto scheme : kSchemes) {
    if (uri.substr(0, scheme.size()) == scheme) start = scheme.size();
  }
  if (start == std::string_view::npos) return secrets;
  // The user part ends at the first "@" before the path.
  const std::size_t end = uri.find_first_of("@/", start);
  std::size_t hosts = start;
  if (end != std::string_view::npos && uri[end] == '@') {
    const std::size_t colon = uri.find(':', start);
    if (colon < end) secrets.push_back({colon + 1, end - colon - 1});
    hosts = end + 1;
  }
  const std::size_t query = uri.find('?', hosts);
  if (query != std::string_view::npos) {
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

}  // namespace

bool IsPostgresUri(std::string_view db) {
  for (const auto scheme : kSchemes) {
    if (db.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

std::string RedactUri(std::string_view uri) {
  std::string out(uri);
  const auto secrets = Secrets(uri);
  // From the last, so that earlier positions stay valid.
  for (auto it = secrets.rbegin(); it != secrets.rend(); ++it) {
    out.replace(it->at, it->length, "***");
  }
  return out;
}

std::string OneLine(std::string_view message, std::string_view uri) {
  // Each password as written in the URI and as libpq decodes it. One pass over the message,
  // taking the longest password that starts at each place: a replacement never feeds the
  // next one, so a password such as "*" cannot make the text grow without end.
  std::vector<std::string> passwords;
  for (const auto& secret : Secrets(uri)) {
    const std::string_view raw = uri.substr(secret.at, secret.length);
    if (!raw.empty()) passwords.emplace_back(raw);
    std::string decoded = PercentDecoded(raw);
    if (!decoded.empty()) passwords.push_back(std::move(decoded));
  }
  std::string text;
  text.reserve(message.size());
  for (std::size_t at = 0; at < message.size();) {
    std::size_t longest = 0;
    for (const auto& password : passwords) {
      if (password.size() > longest && message.substr(at, password.size()) == password) {
        longest = password.size();
      }
    }
    if (longest > 0) {
      text += "***";
      at += longest;
    } else {
      text.push_back(message[at++]);
    }
  }
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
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
