// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The service reads request heads and bodies from anyone: any bytes, in any pieces, must end
// in a whole request or one of the error statuses, within the limits.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/http/request_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the size of the pieces the bytes arrive in.
  const std::size_t step = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr std::size_t kHeaderBytes = 512, kFields = 8, kBody = 256;
  xyx::service::RequestReader reader(kHeaderBytes, kFields, kBody);
  std::string pending;
  std::string cause;
  int status = 0;
  for (std::size_t at = 0; at < bytes.size() && !status && !reader.Done(); at += step) {
    pending.append(bytes.substr(at, step));
    const std::size_t used = reader.Feed(pending, status, cause);
    if (used > pending.size()) std::abort();
    pending.erase(0, used);
    // An unfinished head is refused at the limit; the service refuses any other unfinished
    // piece (a chunk line) of this size.
    if (!status && !reader.HeaderDone() && pending.size() > kHeaderBytes + step) std::abort();
    if (!status && pending.size() > kHeaderBytes + 64 * 1024) status = 400;
  }
  if (status != 0 && status != 400 && status != 413 && status != 431) std::abort();
  if (status && cause.empty()) std::abort();
  if (reader.Done() && (status || reader.body().size() > kBody || reader.RequestLine().empty())) {
    std::abort();
  }
  return 0;
}
