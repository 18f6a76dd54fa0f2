// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The service reads request heads and bodies from anyone: any bytes, in any pieces, must end
// in a whole request or one of the error statuses, within the limits. Read as the service
// reads them: Beast's read, with the reader's buffer limit.
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "service/http/request_reader.h"
#include "support/piece_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the size of the pieces the bytes arrive in.
  const std::size_t step = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr std::size_t kHeaderBytes = 512, kFields = 8, kBody = 256;
  xyx::service::RequestReader reader(kHeaderBytes, kFields, kBody);
  xyx::service::PieceStream stream(bytes, step);
  boost::beast::flat_buffer buffer(reader.BufferLimit());
  boost::system::error_code ec;
  boost::beast::http::read(stream, buffer, reader, ec);
  // Never more held than the limit allows, whatever came.
  if (buffer.size() > reader.BufferLimit()) std::abort();
  if (!ec) {
    if (!reader.Done() || reader.body().size() > kBody || reader.RequestLine().empty()) {
      std::abort();
    }
    return 0;
  }
  if (reader.Done()) std::abort();
  const xyx::service::Refusal refusal = reader.RefusalFor(ec);
  if (refusal.status != 400 && refusal.status != 413 && refusal.status != 431) std::abort();
  if (refusal.cause.empty()) std::abort();
  return 0;
}
