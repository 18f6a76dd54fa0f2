// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// PostgreSQL connection strings as the service takes them (libpq URIs), and keeping their
// passwords out of every message.

#include <string>
#include <string_view>

namespace xyx::service {

// "postgresql://..." or "postgres://...": a catalogue in PostgreSQL; anything else is a file.
bool IsPostgresUri(std::string_view db);

// The URI with its password, if any, written as "***".
std::string RedactUri(std::string_view uri);

// A message from libpq made fit for one log line: any password of `uri` in it (as written or
// percent-decoded) becomes "***", and line breaks and tabs become single spaces.
std::string OneLine(std::string_view message, std::string_view uri);

}  // namespace xyx::service
