#include "core/search/failure_message.h"

#include <cstdio>

#include "core/search/size_text.h"
#include "core/text/encoding.h"
#include "core/text/safe_text.h"

namespace xyx {

namespace {

// A transfer's own reason is libcurl's, which may name the address; a fault string is the
// service's own text. Both are shown on one line and kept short.
constexpr std::size_t kShownReasonCharacters = 160;

std::string Seconds(std::chrono::milliseconds limit) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(limit.count()) / 1000.0);
  return text;
}

// The transfer's reason: the detail after "<address>: ".
std::string TransferReason(const SearchOutcome& outcome) {
  const std::string_view detail = outcome.detail.view();
  const std::string prefix = outcome.address.str() + ": ";
  const std::string_view reason =
      detail.substr(0, prefix.size()) == prefix ? detail.substr(prefix.size()) : detail;
  return PlainLine(LocalToUtf8(LocalView(reason)), kShownReasonCharacters).str();
}

std::string Fault(const SearchOutcome& outcome) {
  return PlainLine(LocalToUtf8(outcome.detail), kShownFaultCharacters).str();
}

}  // namespace

std::string AddressHost(LocalView address) {
  std::string_view rest = address.view();
  const std::size_t scheme = rest.find("://");
  if (scheme != std::string_view::npos) rest.remove_prefix(scheme + 3);
  rest = rest.substr(0, rest.find('/'));
  const std::size_t at = rest.rfind('@');  // no user name or password on the screen
  if (at != std::string_view::npos) rest.remove_prefix(at + 1);
  return PlainLine(LocalToUtf8(LocalView(rest)), kShownReasonCharacters).str();
}

Utf8Text SearchFailureMessage(const SearchOutcome& outcome) {
  const Utf8Text reason = SearchFailureReason(outcome);
  return reason.empty() ? Utf8Text() : Utf8Text("搜索失败：" + reason.str());
}

Utf8Text SearchFailureReason(const SearchOutcome& outcome) {
  if (!outcome.failure) return {};
  std::string reason;
  switch (*outcome.failure) {
    case SearchFailure::Unreachable:
      reason = "无法连接搜索服务 " + AddressHost(outcome.address) + "（";
      if (outcome.transfer == HttpOutcome::Refused) {
        reason += "连接被拒绝";
      } else if (outcome.transfer == HttpOutcome::Unresolved) {
        reason += "找不到这个主机";
      } else {
        reason += TransferReason(outcome);
      }
      reason += "）";
      break;
    case SearchFailure::TimedOut:
      reason = outcome.timeLimit.count() > 0
                   ? "搜索服务 " + Seconds(outcome.timeLimit) + " 秒内没有回应"
                   : "搜索服务没有及时回应";
      break;
    case SearchFailure::HttpStatus:
      reason = "搜索服务返回 HTTP " + std::to_string(outcome.status);
      break;
    case SearchFailure::TooLarge:
      reason = outcome.bodyCap > 0
                   ? "回应超过 " + SizeText(static_cast<double>(outcome.bodyCap)) + " 上限"
                   : "回应超过上限";
      break;
    case SearchFailure::CutShort:
      reason = "搜索服务的回复不完整";
      break;
    case SearchFailure::NotASearchReply:
      reason = "回应中没有搜索结果（不是搜索服务的回应）";
      break;
    case SearchFailure::SoapFault: {
      const std::string fault = Fault(outcome);
      reason = fault.empty() ? "搜索服务报错" : "搜索服务报错：" + fault;
      break;
    }
    case SearchFailure::Aborted:
      return {};
  }
  return Utf8Text(std::move(reason));
}

std::string SearchFailureLine(const SearchOutcome& outcome) {
  if (!outcome.failure) return {};
  switch (*outcome.failure) {
    case SearchFailure::Unreachable: {
      std::string line =
          "cannot connect to the search service at " + AddressHost(outcome.address) + " (";
      if (outcome.transfer == HttpOutcome::Refused) {
        line += "connection refused";
      } else if (outcome.transfer == HttpOutcome::Unresolved) {
        line += "host not found";
      } else {
        line += TransferReason(outcome);
      }
      return line + ")";
    }
    case SearchFailure::TimedOut:
      return outcome.timeLimit.count() > 0
                 ? "the search service did not answer within " + Seconds(outcome.timeLimit) + " s"
                 : "the search service did not answer in time";
    case SearchFailure::HttpStatus:
      return "the search service answered HTTP " + std::to_string(outcome.status);
    case SearchFailure::TooLarge:
      return outcome.bodyCap > 0 ? "the reply is larger than the limit of " +
                                       SizeText(static_cast<double>(outcome.bodyCap))
                                 : "the reply is larger than the limit";
    case SearchFailure::CutShort:
      return "the reply ended early";
    case SearchFailure::NotASearchReply:
      return "the reply holds no search results (it is not a search service's reply)";
    case SearchFailure::SoapFault: {
      const std::string fault = Fault(outcome);
      return fault.empty() ? "the search service reported an error"
                           : "the search service reported an error: " + fault;
    }
    case SearchFailure::Aborted:
      return "the search was abandoned";
  }
  return "the search failed";
}

}  // namespace xyx
