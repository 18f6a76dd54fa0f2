// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/services.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "core/platform/environment.h"
#include "core/search/protocol.h"
#include "core/text/encoding.h"
#include "core/text/safe_text.h"
#include "core/text/utf8_to_gb18030.h"

namespace xyx {

namespace {

// Shorthand for "not found" in the string searches below.
constexpr std::size_t kNone = std::string_view::npos;

// Shown addresses and names are one line and never long, whatever was stored.
constexpr std::size_t kShownCharacters = 200;

// Unlike the proxy check, the space is not a control here. Callers that also refuse blanks test
// for ' ' themselves.
bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(), IsControl);
}

// A text counts as UTF-8 when the conversion to GB18030 succeeds, so anything that conversion
// refuses is refused as an address, name or account.
bool IsUtf8(std::string_view s) {
  return Utf8ToGb18030(s).has_value();
}

// Text of nothing but blanks gives an empty view, which the callers treat as missing.
std::string_view TrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == kNone) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

std::string AsciiLowerCopy(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" becomes the byte XX; nothing when a "%" is not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view s) {
  // Only "%" is special: "a%7Cb" gives "a|b", and both hex cases are read, so EscapeField's
  // upper-case output decodes back byte for byte.
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // A "%" needs two bytes after it: with i at the "%" of "x%4", i + 2 equals the size and the
    // text is refused.
    if (i + 2 >= s.size()) return std::nullopt;
    const int high = HexValue(s[i + 1]);
    const int low = HexValue(s[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// The pieces of an address as written. Splitting never fails; Check says what is wrong.
struct AddressParts {
  bool hasScheme = false;
  std::string_view scheme;
  bool hasAccount = false;
  std::string_view account;  // "user:password", still escaped
  std::string_view host;     // an IPv6 literal keeps its brackets
  bool hasPort = false;
  std::string_view port;
  std::string_view path;      // from the first "/", "?" or "#" after the host
  bool manyColons = false;    // an IPv6 literal without brackets
  bool afterBracket = false;  // something other than ":port" after "]"
};

AddressParts SplitAddress(std::string_view text) {
  AddressParts parts;
  std::string_view rest = TrimBlanks(text);
  // A scheme only counts before the authority: "://" further on is part of a path.
  const std::size_t separator = rest.find("://");
  if (separator != kNone && rest.substr(0, separator).find_first_of("/?#@") == kNone) {
    parts.hasScheme = true;
    parts.scheme = rest.substr(0, separator);
    rest.remove_prefix(separator + 3);
  }
  const std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  if (authorityEnd != kNone) parts.path = rest.substr(authorityEnd);
  // The last "@": an unescaped "@" in the password still leaves the host whole.
  const std::size_t at = authority.rfind('@');
  if (at != kNone) {
    parts.hasAccount = true;
    parts.account = authority.substr(0, at);
    authority.remove_prefix(at + 1);
  }
  // "[::1]:8080" gives host "[::1]" and port "8080". "[::1" has no "]" and becomes the whole host,
  // which CheckHost refuses. "[::1]x" sets afterBracket.
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == kNone) {
      parts.host = authority;
      return parts;
    }
    parts.host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() == ':') {
      parts.hasPort = true;
      parts.port = after.substr(1);
    } else if (!after.empty()) {
      parts.afterBracket = true;
    }
    return parts;
  }
  const std::size_t colon = authority.find(':');
  if (colon == kNone) {
    parts.host = authority;
    return parts;
  }
  // A second colon, as in "::1" or "fe80::1:80", means an unbracketed IPv6 literal. The split at
  // the first colon still happens, but CheckHost reports NeedsBrackets before the port is looked
  // at.
  parts.manyColons = authority.find(':', colon + 1) != kNone;
  parts.host = authority.substr(0, colon);
  parts.hasPort = true;
  parts.port = authority.substr(colon + 1);
  return parts;
}

// The port's number; nothing unless it is 1 to 65535 in digits alone.
std::optional<unsigned> PortNumber(std::string_view port) {
  // Five digits at most keeps the sum within unsigned. "0" and "65536" are refused, while "08080"
  // passes as 8080.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != kNone) {
    return std::nullopt;
  }
  unsigned value = 0;
  for (const char c : port) value = value * 10 + static_cast<unsigned>(c - '0');
  if (value < 1 || value > 65535) return std::nullopt;
  return value;
}

enum class AddressError {
  Empty,
  TooLong,
  NotUtf8,
  BadScheme,
  EmptyHost,
  BadHost,
  NeedsBrackets,
  BadPort,
  BadPath,
  PathWithoutScheme,
  BadEscape,
  BadAccount,
};

// The English wording of each error, for the problem text that ParseServiceAddress hands back.
std::string EnglishProblem(AddressError error) {
  switch (error) {
    case AddressError::Empty:
      return "the address is empty";
    case AddressError::TooLong:
      return "the address is longer than " + std::to_string(kLongestServiceAddress) + " bytes";
    case AddressError::NotUtf8:
      return "the address is not UTF-8 text";
    case AddressError::BadScheme:
      return "the address's scheme is neither http nor https";
    case AddressError::EmptyHost:
      return "the address has no host";
    case AddressError::BadHost:
      return "the host holds a character that no host name has";
    case AddressError::NeedsBrackets:
      return "an IPv6 address needs brackets, as in [::1]:8080";
    case AddressError::BadPort:
      return "the port is not a number from 1 to 65535";
    case AddressError::BadPath:
      return "the path holds a blank or a control character";
    case AddressError::PathWithoutScheme:
      return "an address with a path needs http:// or https:// in front";
    case AddressError::BadEscape:
      return "the account holds a \"%\" that two hex digits do not follow";
    case AddressError::BadAccount:
      return "the account is not UTF-8 text without control characters";
  }
  return "the address cannot be read";
}

// The two account errors arise only when an account is decoded in ParseServiceAddress. Here they
// share AccountInAddress, since a row in the service list may hold no account in its address at
// all.
ServiceProblem ProblemOf(AddressError error) {
  switch (error) {
    case AddressError::Empty:
      return ServiceProblem::AddressMissing;
    case AddressError::TooLong:
      return ServiceProblem::AddressTooLong;
    case AddressError::NotUtf8:
    case AddressError::BadHost:
      return ServiceProblem::HostUnusable;
    case AddressError::BadScheme:
      return ServiceProblem::SchemeNotHttp;
    case AddressError::EmptyHost:
      return ServiceProblem::HostMissing;
    case AddressError::NeedsBrackets:
      return ServiceProblem::NeedsBrackets;
    case AddressError::BadPort:
      return ServiceProblem::PortUnusable;
    case AddressError::BadPath:
      return ServiceProblem::PathUnusable;
    case AddressError::PathWithoutScheme:
      return ServiceProblem::PathWithoutScheme;
    case AddressError::BadEscape:
    case AddressError::BadAccount:
      break;
  }
  return ServiceProblem::AccountInAddress;
}

// Bytes of 0x80 and above pass, so a host name in UTF-8 is allowed. The comma is refused because
// ServicesFromEnvironment splits on it.
bool HostCharacter(char c) {
  if (IsControl(c) || c == ' ') return false;
  // What separates the parts of a URL, and the comma that separates addresses.
  return std::string_view("\"#%/<>?@[\\]^`{|},").find(c) == kNone;
}

std::optional<AddressError> CheckHost(const AddressParts& parts) {
  const std::string_view host = parts.host;
  if (parts.manyColons) return AddressError::NeedsBrackets;
  if (host.empty()) return AddressError::EmptyHost;
  if (host.front() == '[') {
    // "[]" is shorter than three bytes and fails. Inside the brackets a colon is required, and
    // only hex digits, colons and dots may appear.
    if (parts.afterBracket || host.size() < 3 || host.back() != ']') return AddressError::BadHost;
    const std::string_view inside = host.substr(1, host.size() - 2);
    if (inside.find(':') == kNone ||
        inside.find_first_not_of("0123456789abcdefABCDEF:.") != kNone) {
      return AddressError::BadHost;
    }
    return std::nullopt;
  }
  if (!std::all_of(host.begin(), host.end(), HostCharacter)) return AddressError::BadHost;
  return std::nullopt;
}

// What is wrong with an address, the account aside.
std::optional<AddressError> CheckAddress(std::string_view text, const AddressParts& parts) {
  // Length is tested before anything else, so an overlong text is never trimmed or converted.
  if (text.size() > kLongestServiceAddress) return AddressError::TooLong;
  if (TrimBlanks(text).empty()) return AddressError::Empty;
  if (!IsUtf8(text)) return AddressError::NotUtf8;
  if (parts.hasScheme) {
    const std::string scheme = AsciiLowerCopy(parts.scheme);
    if (scheme != "http" && scheme != "https") return AddressError::BadScheme;
  }
  if (const auto host = CheckHost(parts)) return host;
  // The port is checked only after the host passes, so "::1" reports brackets rather than a port.
  if (parts.hasPort && !PortNumber(parts.port)) return AddressError::BadPort;
  // "host:port/path" is most likely a URL with its scheme forgotten, or "http//host".
  if (!parts.hasScheme && !parts.path.empty()) return AddressError::PathWithoutScheme;
  // Reached only with a scheme, since a path without one was refused just above.
  if (std::any_of(parts.path.begin(), parts.path.end(),
                  [](char c) { return IsControl(c) || c == ' '; })) {
    return AddressError::BadPath;
  }
  return std::nullopt;
}

bool GoodAccountText(std::string_view s) {
  return s.size() <= kLongestServiceAccount && !HasControl(s) && IsUtf8(s);
}

bool GoodName(std::string_view s) {
  return s.size() <= kLongestServiceName && !HasControl(s) && IsUtf8(s);
}

// The port a request goes to: the address's own, else the default for its form.
std::string EffectivePort(const AddressParts& parts) {
  if (parts.hasPort) {
    if (const auto number = PortNumber(parts.port)) return std::to_string(*number);
    return std::string(parts.port);
  }
  if (!parts.hasScheme) return "8080";
  return AsciiLowerCopy(parts.scheme) == "https" ? "443" : "80";
}

// One line without control characters, short: for what is shown of a stored text.
std::string Shown(std::string_view text) {
  // ShownAddress and ShownName pass every stored text through this, so a damaged store cannot
  // stretch the list's lines.
  return PlainLine(Utf8View(text), kShownCharacters).str();
}

// "%", "|" and control characters as "%XX", so that a field stays within its line and its
// place between the separators.
std::string EscapeField(std::string_view s) {
  // "a|b" becomes "a%7Cb" and "50%" becomes "50%25". Escaping "%" itself is what lets
  // ReadStoredLine split on bare "|" and then decode each field exactly.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    if (c == '%' || c == '|' || IsControl(c)) {
      const auto u = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

// The line the store keeps for a service, with its address as a load reads it back; nothing
// for a service that would not load again (so that what is saved is what comes back).
std::optional<std::string> StoredLine(const SearchService& service) {
  // The line is written as enabled|name|address|user|password. The address must parse and carry no
  // account of its own, and the parsed form is stored, so "HOST:08080" is saved as "HOST:8080".
  if (!GoodName(service.name) || !GoodAccountText(service.user) ||
      !GoodAccountText(service.password)) {
    return std::nullopt;
  }
  const auto parsed = ParseServiceAddress(service.address);
  if (!parsed || !parsed->user.empty() || !parsed->password.empty()) return std::nullopt;
  return std::string(service.enabled ? "1" : "0") + "|" + EscapeField(service.name) + "|" +
         EscapeField(parsed->address) + "|" + EscapeField(service.user) + "|" +
         EscapeField(service.password);
}

// One stored line as a service; nothing for a damaged one. Fields after the fifth are left for
// a later version of the program.
std::optional<SearchService> ReadStoredLine(std::string_view line) {
  // Each field is decoded as soon as it is cut out. The loop stops at five fields, so anything
  // after the fifth bar stays unread, and a line with fewer bars is refused.
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (fields.size() < 5) {
    const std::size_t bar = line.find('|', start);
    const auto field = PercentDecode(line.substr(start, bar == kNone ? kNone : bar - start));
    if (!field) return std::nullopt;
    fields.push_back(*field);
    if (bar == kNone) break;
    start = bar + 1;
  }
  if (fields.size() < 5 || (fields[0] != "0" && fields[0] != "1")) return std::nullopt;
  SearchService service;
  service.enabled = fields[0] == "1";
  service.name = std::move(fields[1]);
  service.user = std::move(fields[3]);
  service.password = std::move(fields[4]);
  if (!GoodName(service.name) || !GoodAccountText(service.user) ||
      !GoodAccountText(service.password)) {
    return std::nullopt;
  }
  // The address is checked and normalised as when typed, so a stored line edited by hand into a
  // bad address drops the whole service.
  auto parsed = ParseServiceAddress(fields[2]);
  if (!parsed) return std::nullopt;
  service.address = std::move(parsed->address);
  // An account written into the address by hand is taken when the fields hold none.
  if (service.user.empty() && service.password.empty()) {
    service.user = std::move(parsed->user);
    service.password = std::move(parsed->password);
  }
  return service;
}

std::vector<SearchService> DefaultServices() {
  // Only the address is set. The name, account and enabled flag keep SearchService's own defaults.
  SearchService service;
  service.address = std::string(kDefaultServiceHost);
  return {service};
}

std::optional<unsigned> EntryNumber(std::string_view name) {
  // The "count" value that SaveServices writes has no digits, so it is skipped here. Four digits
  // at most keeps std::stoul in range, and the number must lie from 1 to kMostServices.
  if (name.empty() || name.size() > 4 || name.find_first_not_of("0123456789") != kNone) {
    return std::nullopt;
  }
  const unsigned number = static_cast<unsigned>(std::stoul(std::string(name)));
  if (number < 1 || number > kMostServices) return std::nullopt;
  return number;
}

}  // namespace

std::string ShownAddress(const SearchService& service) {
  const AddressParts parts = SplitAddress(service.address);
  return Shown(AsciiLowerCopy(parts.host) + ":" + EffectivePort(parts));
}

std::string ShownName(const SearchService& service) {
  const std::string_view name = TrimBlanks(service.name);
  if (!name.empty()) return Shown(name);
  // With no name, the address is rebuilt without its account, so a password written into the
  // address is never shown. The port stays as written.
  const AddressParts parts = SplitAddress(service.address);
  std::string address;
  if (parts.hasScheme) address = AsciiLowerCopy(parts.scheme) + "://";
  address += parts.host;
  if (parts.hasPort) address += ":" + std::string(parts.port);
  address += parts.path;
  return Shown(address);
}

std::string ServiceUrl(const SearchService& service) {
  const AddressParts parts = SplitAddress(service.address);
  std::string url = parts.hasScheme ? AsciiLowerCopy(parts.scheme) : std::string("http");
  url += "://" + AsciiLowerCopy(parts.host) + ":" + EffectivePort(parts);
  if (parts.path.empty() || parts.path == "/") {
    url += kServicePath;
  } else {
    if (parts.path.front() != '/') url += '/';
    url += parts.path;
  }
  return url;
}

std::optional<SearchService> ParseServiceAddress(std::string_view text, std::string* problem) {
  const auto fail = [problem](AddressError error) -> std::optional<SearchService> {
    if (problem) *problem = EnglishProblem(error);
    return std::nullopt;
  };
  // Tested before splitting, so an overlong text costs no parse. CheckAddress tests the length
  // again for the callers that reach it directly.
  if (text.size() > kLongestServiceAddress) return fail(AddressError::TooLong);
  const AddressParts parts = SplitAddress(text);
  if (const auto error = CheckAddress(text, parts)) return fail(*error);

  SearchService service;
  if (parts.hasAccount) {
    const std::size_t colon = parts.account.find(':');
    const auto user = PercentDecode(parts.account.substr(0, colon));
    // "user" with no colon gives an empty password. "u%3Ax:p" decodes to user "u:x", since only
    // the first raw colon separates the two.
    const auto password = colon == kNone ? std::optional<std::string>("")
                                         : PercentDecode(parts.account.substr(colon + 1));
    if (!user || !password) return fail(AddressError::BadEscape);
    if (!GoodAccountText(*user) || !GoodAccountText(*password)) {
      return fail(AddressError::BadAccount);
    }
    service.user = *user;
    service.password = *password;
  }
  if (parts.hasScheme) service.address = AsciiLowerCopy(parts.scheme) + "://";
  service.address += parts.host;
  // PortNumber cannot fail here: CheckAddress has already refused any port it rejects.
  if (parts.hasPort) service.address += ":" + std::to_string(*PortNumber(parts.port));
  service.address += parts.path;
  // The problem text is cleared on success, so a caller can reuse one string across attempts.
  if (problem) problem->clear();
  return service;
}

std::optional<std::vector<SearchService>> ServicesFromEnvironment() {
  const auto value = GetEnvironment("XIYINGXIA_SERVICE_HOST");
  // Unset or blank gives nothing. A value whose items all fail to parse gives an empty list
  // instead, and bad items are dropped without a word.
  if (!value || TrimBlanks(*value).empty()) return std::nullopt;
  std::vector<SearchService> services;
  std::string_view rest = *value;
  // Items past kMostServices are not read at all.
  while (services.size() < kMostServices) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = TrimBlanks(rest.substr(0, comma));
    if (!item.empty()) {
      if (auto service = ParseServiceAddress(item)) services.push_back(std::move(*service));
    }
    if (comma == kNone) break;
    rest.remove_prefix(comma + 1);
  }
  return services;
}

std::vector<SearchService> LoadServices(const RegistryStore& store) {
  const auto values = store.ReadValues(kServicesKey);
  // No section, or an empty one, means the defaults. An emptied list is not written that way,
  // because SaveServices always writes at least the "count" value.
  if (!values || values->empty()) return DefaultServices();
  // In the order of their numbers, whatever order the lines are in; a number given twice is
  // taken the first time.
  std::vector<std::pair<unsigned, std::string>> numbered;
  for (const auto& [name, value] : *values) {
    const auto number = EntryNumber(name.view());
    if (!number) continue;
    if (std::any_of(numbered.begin(), numbered.end(),
                    [&](const auto& entry) { return entry.first == *number; })) {
      continue;
    }
    numbered.emplace_back(*number, LocalToUtf8(value).str());
  }
  std::sort(numbered.begin(), numbered.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<SearchService> services;
  for (const auto& entry : numbered) {
    if (auto service = ReadStoredLine(entry.second)) services.push_back(std::move(*service));
  }
  // Entries, but none that can be read: the section is damaged, not emptied by the user.
  if (services.empty() && !numbered.empty()) return DefaultServices();
  return services;
}

// Every line is built before the store is touched, so one service that cannot be stored returns
// false with the old list kept. The entries are numbered from 1 in list order, which LoadServices
// sorts back.
bool SaveServices(RegistryStore& store, const std::vector<SearchService>& services) {
  if (services.size() > kMostServices) return false;
  std::vector<std::pair<LocalText, LocalText>> values;
  values.emplace_back("count", std::to_string(services.size()));
  bool anyPassword = false;
  for (std::size_t i = 0; i < services.size(); ++i) {
    const auto line = StoredLine(services[i]);
    if (!line) return false;
    anyPassword = anyPassword || !services[i].password.empty();
    values.emplace_back(LocalText(std::to_string(i + 1)), Utf8ToLocalText(Utf8View(*line)));
  }
  if (!store.ReplaceValues(kServicesKey, values)) return false;
  if (anyPassword) {
    // A new store is made for its owner alone; one that was made readable to others before
    // is closed now that it holds a password.
    std::error_code ec;
    // The error code is taken so that a failed change of permissions does not throw; the save
    // still reports true.
    std::filesystem::permissions(
        store.Path(), std::filesystem::perms::group_all | std::filesystem::perms::others_all,
        std::filesystem::perm_options::remove, ec);
  }
  return true;
}

// Checks run in a fixed order: name, then address, then account, then duplicates. So a row shows
// only its first problem, and otherRow is the other row's number counted from 1.
std::optional<ServiceFieldProblem> ServiceProblemAt(const std::vector<SearchService>& services,
                                                    std::size_t index) {
  using enum ServiceField;
  const auto in = [](ServiceField field, ServiceProblem problem, std::size_t otherRow = 0) {
    return ServiceFieldProblem{.field = field, .problem = problem, .otherRow = otherRow};
  };
  if (index >= services.size()) return std::nullopt;
  const SearchService& service = services[index];
  const std::string_view name = TrimBlanks(service.name);
  if (name.empty()) return in(Name, ServiceProblem::NameMissing);
  if (HasControl(service.name) || !IsUtf8(service.name)) {
    return in(Name, ServiceProblem::NameHasControl);
  }
  if (service.name.size() > kLongestServiceName) return in(Name, ServiceProblem::NameTooLong);
  const AddressParts parts = SplitAddress(service.address);
  if (const auto error = CheckAddress(service.address, parts)) {
    return in(Address, ProblemOf(*error));
  }
  if (parts.hasAccount) return in(Address, ServiceProblem::AccountInAddress);
  if (HasControl(service.user) || HasControl(service.password) || !IsUtf8(service.user) ||
      !IsUtf8(service.password)) {
    return in(Account, ServiceProblem::AccountHasControl);
  }
  if (service.user.size() > kLongestServiceAccount ||
      service.password.size() > kLongestServiceAccount) {
    return in(Account, ServiceProblem::AccountTooLong);
  }
  const std::string url = ServiceUrl(service);
  // A name or address used twice is the later row's problem: the earlier one was there first.
  for (std::size_t other = 0; other < index; ++other) {
    // Names are compared after trimming and with case kept, so "A " repeats "A" but "a" does not.
    if (TrimBlanks(services[other].name) == name) {
      return in(Name, ServiceProblem::SameName, other + 1);
    }
  }
  for (std::size_t other = 0; other < index; ++other) {
    const AddressParts otherParts = SplitAddress(services[other].address);
    if (!CheckAddress(services[other].address, otherParts) && ServiceUrl(services[other]) == url) {
      return in(Address, ServiceProblem::SameAddress, other + 1);
    }
  }
  return std::nullopt;
}

}  // namespace xyx
