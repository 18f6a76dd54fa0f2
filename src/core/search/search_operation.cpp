// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/search/search_operation.h"

#include "core/search/protocol.h"
#include "core/search/reply_stream.h"
#include "core/search/result_text.h"
#include "core/text/encoding.h"
#include "core/web/decode_text.h"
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
  const LocalText reason = session.GetFailureReason();
  if (!reason.empty()) detail += ": " + reason.str();
  return detail;
}

SearchOutcome TransferFailure(HttpOutcome outcome, const SearchRequest& request,
                              const PageOptions& options, const HttpSession& session) {
  const std::shared_ptr<HttpRequest> object = session.GetRequestObject();
  SearchOutcome failed;
  switch (outcome) {
    case HttpOutcome::Aborted:
      failed = Failed(SearchFailure::Aborted, request.address.str());
      break;
    case HttpOutcome::Running:  // the wait for the reply ran out
      failed = Failed(SearchFailure::TimedOut, AtAddress(request, session));
      failed.timeLimit = options.limits.wait;
      break;
    case HttpOutcome::TimedOut:
      failed = Failed(SearchFailure::TimedOut, AtAddress(request, session));
      if (object) failed.timeLimit = object->ExpiredLimit();
      break;
    case HttpOutcome::TooLarge:
      failed = Failed(SearchFailure::TooLarge, AtAddress(request, session));
      if (object) failed.bodyCap = object->MaxBodyBytes();
      break;
    case HttpOutcome::CutShort:
      failed = Failed(SearchFailure::CutShort, AtAddress(request, session));
      break;
    default:
      failed = Failed(SearchFailure::Unreachable, AtAddress(request, session));
      break;
  }
  failed.address = request.address;
  failed.transfer = outcome;
  failed.reason = session.GetFailureReason();
  return failed;
}

// The first `limit` bytes of a text, in whole characters.
std::string FirstBytes(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size() && end + CharLength(text, end) <= limit) end += CharLength(text, end);
  return std::string(text.substr(0, end));
}

}  // namespace

SearchOutcome RunSearch(HttpSession& session, const SearchRequest& request,
                        const SearchSink& sink) {
  const Utf8Text body =
      BuildSearchRequestWithAccount(request.keyword, request.user, request.password);
  PageOptions options{.url = request.address,
                      .postBytes = RawView(body.view()),
                      .proxy = request.proxy,
                      .proxyServer = request.proxyServer};
  if (request.timeLimit.count() > 0) options.limits = TimeLimitsFor(request.timeLimit);

  // A reply with a success status is read as it arrives; any other is kept whole (it is short,
  // and within the cap) and looked at for a fault once it is in.
  ReplyStreamReader reader(
      [&sink](const RecordView& record) {
        if (sink.record) sink.record(record);
      },
      [&sink] {
        if (sink.reset) sink.reset();
      });
  std::string otherReply;
  session.StreamWebPage(options, [&](const HttpRequest::BodyPiece& piece) {
    if (piece.status >= 200 && piece.status < 300) {
      if (piece.announced >= 0 && sink.announced) {
        sink.announced(static_cast<std::uint64_t>(piece.announced));
      }
      reader.Feed(piece.bytes);
      if (sink.pieceRead) sink.pieceRead();
    } else {
      otherReply.append(piece.bytes.view());
    }
  });

  const HttpOutcome outcome = session.GetOutcome();
  ReplyStreamReader::End end = reader.Finish(outcome == HttpOutcome::Complete);
  if (outcome != HttpOutcome::Complete) {
    SearchOutcome failed = TransferFailure(outcome, request, options, session);
    failed.rows = end.records;
    return failed;
  }

  const int status = session.GetStatus();
  const bool success = status >= 200 && status < 300;
  if (success && end.resultText) {
    SearchOutcome found;
    found.rows = end.records;
    // The whole body came, but the result's end never did: the reply stopped short of it.
    if (!end.ended) {
      found.failure = SearchFailure::CutShort;
      found.detail = LocalText(request.address.str() + ": the result text has no end");
      found.address = request.address;
      found.transfer = outcome;
      found.status = status;
    }
    return found;
  }
  const LocalText reply = success ? std::move(end.reply) : DecodeText(RawView(otherReply));
  // SOAP 1.1 services send faults with status 500; a fault is a fault whatever the status.
  SearchOutcome failed;
  if (auto fault = SoapFaultString(reply)) {
    failed = Failed(SearchFailure::SoapFault, FirstBytes(fault->view(), kMaxFaultBytes));
  } else if (!success) {
    std::string detail = std::to_string(status);
    const LocalText statusText = session.GetStatusText();
    if (!statusText.empty()) detail += " " + statusText.str();
    failed = Failed(SearchFailure::HttpStatus, std::move(detail));
  } else {
    failed = Failed(SearchFailure::NotASearchReply, request.address.str());
  }
  failed.address = request.address;
  failed.transfer = outcome;
  failed.status = status;
  return failed;
}

std::optional<LocalText> SoapFaultString(LocalView reply) {
  // The fault element of SOAP 1.1 holds an unqualified faultstring.
  const auto fault = TextBetweenView(reply, LocalView("<faultstring>"), LocalView("</faultstring>"),
                                     0, 0, nullptr, Case::Exact);
  if (!fault) return std::nullopt;
  return ResolveXmlReferences(*fault);
}

}  // namespace xyx
