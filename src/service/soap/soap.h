// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The SOAP side of the reference search service: reading the search call, writing the
// response and fault envelopes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/typed_text.h"

namespace xyx::service {

// One entry as the catalogue holds it: its texts are UTF-8.
struct CatalogueEntry {
  long long size = 0;
  Utf8Text hash;
  Utf8Text actor;
  Utf8Text extra;
  Utf8Text name;
};

enum class SoapVersion { k11, k12 };

inline constexpr std::string_view kSoap12EnvelopeNamespace =
    "http://www.w3.org/2003/05/soap-envelope";

// A fault: the request's (Client in SOAP 1.1, Sender in SOAP 1.2) or the service's own
// (Server, Receiver).
struct SoapFault {
  bool byClient = true;
  std::string reason;
};

// The HTTP status of a fault: 500 in SOAP 1.1; in SOAP 1.2 400 for the request's fault and 500
// for the service's.
int FaultStatus(const SoapFault& fault, SoapVersion version);

// "text/xml" for SOAP 1.1, "application/soap+xml" for SOAP 1.2, both in UTF-8.
std::string_view SoapContentType(SoapVersion version);

// The parameters of a search call (UTF-8, references resolved), or the fault to answer. A UTF-8
// byte-order mark before the XML declaration is allowed. `version` is SOAP 1.2 when the root
// element is in the SOAP 1.2 envelope namespace, also when the call is faulty after its root
// start tag.
struct SearchCall {
  std::optional<std::string> keyword;
  // uName and uPass, references resolved; empty when absent or when the call is faulty.
  std::string user;
  std::string password;
  std::optional<SoapFault> fault;
  SoapVersion version = SoapVersion::k11;
};
SearchCall ParseSearchCall(std::string_view body);

// Resolves the five predefined entities and character references; nothing for a
// malformed or unknown reference.
std::optional<std::string> ResolveXmlText(std::string_view text);

// The search reply in pieces, so that a long one can be written while its rows are still
// being read: the head, one result line per entry, the tail.
std::string_view SearchResponseHead(SoapVersion version);
void AppendResultLine(std::string& out, long long size, std::string_view hash,
                      std::string_view actor, std::string_view extra, std::string_view name);
inline void AppendResultLine(std::string& out, const CatalogueEntry& e) {
  AppendResultLine(out, e.size, e.hash.view(), e.actor.view(), e.extra.view(), e.name.view());
}
std::string_view SearchResponseTail(SoapVersion version);
std::string FaultResponse(const SoapFault& fault, SoapVersion version = SoapVersion::k11);

// Whether an HTTP Host header is a host name, an IPv4 address or an IPv6 address in
// brackets, with an optional port: only such a host goes into the service's own address.
bool IsValidHost(std::string_view host);

// The service's description for toolkits (WSDL 1.1, rpc style, SOAP 1.1 binding), with
// `address` (the service's URL) as its endpoint.
std::string WsdlDocument(std::string_view address);

}  // namespace xyx::service
