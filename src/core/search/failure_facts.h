#pragma once
// What a failed search tells the user: one line with the reason in words a user understands,
// and the address or detail it concerns. The window shows it in its status bar; the terminal
// program writes an English line of the same reason.

#include <string>

#include "core/search/search_operation.h"
#include "core/text/typed_text.h"

namespace xyx {

// At most this many characters of the service's own text (a fault string) are shown.
inline constexpr std::size_t kShownFaultCharacters = 200;

// "搜索失败：" and the reason, for example "搜索失败：无法连接搜索服务
// 127.0.0.1:8080（连接被拒绝）". Empty for a search that did not fail or was abandoned.
Utf8Text SearchFailureMessage(const SearchOutcome& outcome);
// The reason alone, as SearchFailureMessage gives it after "搜索失败：".
Utf8Text SearchFailureReason(const SearchOutcome& outcome);

// The reason in English, one line without a line end, for example "cannot connect to the search
// service at 127.0.0.1:8080 (connection refused)".
std::string SearchFailureLine(const SearchOutcome& outcome);

// The host and port of a service address: what lies between "scheme://" and the path.
std::string AddressHost(LocalView address);

}  // namespace xyx
