// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The search services the user searches: where each is, what it is called, its account, and
// whether it is searched. The list lives in the settings store; XIYINGXIA_SERVICE_HOST (one
// address or several, separated by commas) replaces it for a run.
//
// An address is "host", "host:port" or "http(s)://host[:port][/path]". Without a scheme it is
// http on port 8080; with one, a missing port is the scheme's own (80, 443), as in any URL. A
// missing path (or a lone "/") is the service path of the search call.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/registry_store.h"

namespace xyx {

// One search service the user searches. Texts are UTF-8 (the settings file's encoding).
struct SearchService {
  std::string name{};     // shown in the list and in messages; empty: the address stands in
  std::string address{};  // "host", "host:port" or "http(s)://host[:port]/path"
  std::string user{};     // the account, sent as uName and uPass; both empty: none
  std::string password{};
  bool enabled = true;
  bool operator==(const SearchService&) const = default;
};

// The service searched when the user has chosen none.
inline constexpr std::string_view kDefaultServiceHost = "127.0.0.1:8080";

// Bounds on what is read from the settings file, the environment or the dialog.
inline constexpr std::size_t kLongestServiceAddress = 2048;  // bytes
inline constexpr std::size_t kLongestServiceName = 200;      // bytes
inline constexpr std::size_t kLongestServiceAccount = 1024;  // bytes, user and password each
inline constexpr std::size_t kMostServices = 1000;

// The name shown for a service: its name, else its address without any account.
std::string ShownName(const SearchService& service);
// host:port as shown in messages (no scheme, no path, never the account). The port is always
// there: the default one when the address gives none.
std::string ShownAddress(const SearchService& service);
// The URL the request goes to: the address with "http://" when it has no scheme, the default
// port (8080 for an address without a scheme, else the scheme's) and the service path when it
// has none; scheme and host in lower case. The account is never part of it, even when someone
// wrote one into the address.
std::string ServiceUrl(const SearchService& service);

// Reads one address as the command line and XIYINGXIA_SERVICE_HOST give it: "host",
// "host:port", "http(s)://host:port/path", each optionally with "user:password@" before the
// host (percent-escaped: %40 is "@", %3A ":", %25 "%"). Blanks around it are ignored. The
// account moves into user/password; the name stays empty. nullopt and `problem` (English, one
// line, never quoting the text, so never the password) when it is not such an address.
std::optional<SearchService> ParseServiceAddress(std::string_view text,
                                                 std::string* problem = nullptr);

// XIYINGXIA_SERVICE_HOST: one address or several separated by commas; nullopt when unset or
// empty (then the settings' list is used). Addresses that do not parse are skipped, so a value
// of which none parses gives an empty list: the user asked for those services, and searching
// others instead would surprise more than searching none.
std::optional<std::vector<SearchService>> ServicesFromEnvironment();

// The settings store keeps the list under kServicesKey: "count" the number of services and
// "1", "2", ... one service each, "on|name|address|user|password" with "%", "|" and control
// characters percent-escaped in each field.
inline constexpr std::string_view kServicesKey = "xiyingxia\\Services";

// The user's list. No list stored (or a store that cannot be read, or is larger than its
// limit): the default list, the one service at kDefaultServiceHost. A damaged section loads
// the entries it can; when none of its entries can be read, the default list. A list that the
// user emptied stays empty.
std::vector<SearchService> LoadServices(const RegistryStore& store);

// Writes the list in one change under the store's lock; false when it could not be written (the
// store unchanged): more than kMostServices, or a service that would not load back (an address
// that does not parse or carries an account, a control character or an overlong text). The
// address is stored as ParseServiceAddress gives it. A password is stored as the user gave it:
// the settings file is the user's own, and when the list holds a password the file is made
// readable by its owner alone.
bool SaveServices(RegistryStore& store, const std::vector<SearchService>& services);

// What can be wrong with a service in the user's list, for the dialog to say.
enum class ServiceProblem {
  NameMissing,
  NameHasControl,
  NameTooLong,  // longer than kLongestServiceName bytes
  AddressMissing,
  AddressTooLong,  // longer than kLongestServiceAddress bytes
  HostUnusable,    // a character that no host name has
  SchemeNotHttp,   // a scheme other than http and https
  HostMissing,
  NeedsBrackets,      // an IPv6 address without its brackets
  PortUnusable,       // not a number from 1 to 65535
  PathUnusable,       // a blank or a control character in the path
  PathWithoutScheme,  // a path, but no http:// or https://
  AccountInAddress,   // belongs in the account's fields
  AccountHasControl,
  AccountTooLong,  // longer than kLongestServiceAccount bytes, user or password
  SameName,        // as the row `otherRow`
  SameAddress,     // as the row `otherRow`
};
enum class ServiceField { Name, Address, Account };
struct ServiceFieldProblem {
  ServiceField field = ServiceField::Address;  // where the dialog marks it
  ServiceProblem problem = ServiceProblem::AddressMissing;
  std::size_t otherRow = 0;  // SameName, SameAddress: the earlier row, counted from 1
};

// What is wrong with `services[index]` among the list, or nothing. The dialog asks for a name
// (it shows an unnamed service under its address, so a list loaded from elsewhere passes
// unchanged); names and addresses (the same ServiceUrl) are each used once, a repeat being the
// later row's problem; the account goes in its own fields, not in the address.
std::optional<ServiceFieldProblem> ServiceProblemAt(const std::vector<SearchService>& services,
                                                    std::size_t index);

}  // namespace xyx
