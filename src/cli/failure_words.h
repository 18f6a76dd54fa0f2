// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the terminal program says of a failed search, in English.

#include <string>
#include <string_view>

#include "core/search/failure_facts.h"

namespace xyx::cli {

// The reason on one line without a line end, for example "cannot connect to the search service
// at 127.0.0.1:8080 (connection refused)".
std::string FailureLine(const SearchFailureFacts& facts);

// A short name of the failure, for the line with --verbose.
std::string_view FailureName(SearchFailure failure);

}  // namespace xyx::cli
