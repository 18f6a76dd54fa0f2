#include "core/search/search_operation.h"

#include "core/search/protocol.h"
#include "core/search/result_text.h"
#include "core/text/encoding.h"
#include "core/web/text_between.h"

namespace xyx {

namespace {

SearchOutcome Failed(SearchFailure failure, std::string detail) {
  SearchOutcome outcome;
  outcome.failure = failure;
  outcome.detail = LocalText(std::move(detail));
  return outcome;
}

// The address and the transfer's own reason.
std::string AtAddress(const SearchRequest& request, const HttpSession& session) {
  std::string detail = request.address.str();
  const Text reason = session.GetFailureReason();
  if (!reason.empty()) detail += ": " + reason;
  return detail;
}

SearchOutcome TransferFailure(HttpOutcome outcome, const SearchRequest& request,
                              const HttpSession& session) {
  switch (outcome) {
    case HttpOutcome::Aborted:
      return Failed(SearchFailure::Aborted, request.address.str());
    case HttpOutcome::Running:  // the wait for the reply ran out
    case HttpOutcome::TimedOut:
      return Failed(SearchFailure::TimedOut, AtAddress(request, session));
    case HttpOutcome::TooLarge:
      return Failed(SearchFailure::TooLarge, AtAddress(request, session));
    default:
      return Failed(SearchFailure::Unreachable, AtAddress(request, session));
  }
}

}  // namespace

SearchOutcome RunSearch(HttpSession& session, const SearchRequest& request) {
  const Utf8Text body = BuildSearchRequest(request.keyword);
  PageOptions options{.url = request.address.str(), .postBytes = RawView(body.view())};
  if (request.timeLimit.count() > 0) options.limits = TimeLimitsFor(request.timeLimit);
  const LocalText reply = session.AccessWebPage(options);

  const HttpOutcome outcome = session.GetOutcome();
  if (outcome != HttpOutcome::Complete) return TransferFailure(outcome, request, session);

  const int status = session.GetStatus();
  const bool success = status >= 200 && status < 300;
  if (success) {
    if (const auto resultText = ResultTextView(reply.view())) {
      SearchOutcome found;
      found.resultText = LocalText(*resultText);
      return found;
    }
  }
  // SOAP 1.1 services send faults with status 500; a fault is a fault whatever the status.
  if (auto fault = SoapFaultString(reply.view())) {
    return Failed(SearchFailure::SoapFault, std::move(*fault));
  }
  if (!success) {
    std::string detail = std::to_string(status);
    const Text statusText = session.GetStatusText();
    if (!statusText.empty()) detail += " " + statusText;
    return Failed(SearchFailure::HttpStatus, std::move(detail));
  }
  return Failed(SearchFailure::NotASearchReply, request.address.str());
}

std::string_view SearchFailureName(SearchFailure failure) {
  switch (failure) {
    case SearchFailure::Unreachable:
      return "unreachable";
    case SearchFailure::TimedOut:
      return "timed out";
    case SearchFailure::HttpStatus:
      return "HTTP status";
    case SearchFailure::TooLarge:
      return "reply too large";
    case SearchFailure::NotASearchReply:
      return "not a search reply";
    case SearchFailure::SoapFault:
      return "SOAP fault";
    case SearchFailure::Aborted:
      return "aborted";
  }
  return "failed";
}

std::optional<Text> SoapFaultString(std::string_view reply) {
  // The fault element of SOAP 1.1 holds an unqualified faultstring.
  const auto fault =
      TextBetweenView(reply, "<faultstring>", "</faultstring>", 0, 0, nullptr, Case::Exact);
  if (!fault) return std::nullopt;
  return ResolveXmlReferences(*fault);
}

}  // namespace xyx
