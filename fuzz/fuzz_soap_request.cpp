// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The service reads request bodies and Host fields from anyone: any bytes must give a keyword
// or a fault, and only a host that needs no escaping may name the service's address.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/soap/soap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace xyx::service;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto call = ParseSearchCall(body);
  if (call.keyword.has_value() == call.fault.has_value()) std::abort();
  if (call.keyword) {
    std::string reply(SearchResponseHead(call.version));
    AppendResultLine(reply, 1, "h", *call.keyword, "0", *call.keyword);
    reply += SearchResponseTail(call.version);
  } else {
    (void)FaultResponse(*call.fault, call.version);
  }
  if (IsValidHost(body)) {
    if (body.find_first_of("<>&\"' /\\@?#%\r\n") != std::string_view::npos) std::abort();
    const std::string address = "http://" + std::string(body) + "/p";
    if (WsdlDocument(address).find("location=\"" + address + "\"") == std::string::npos) {
      std::abort();
    }
  }
  return 0;
}
