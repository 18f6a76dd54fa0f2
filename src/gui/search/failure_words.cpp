// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/search/failure_words.h"

#include "core/search/size_text.h"
#include "gui/platform/local_text_qt.h"

namespace xyx {

// Builds one sentence per failure kind from the facts, filling in the host, seconds, status, size
// cap or the service's fault text where the kind has one. Aborted yields an empty string.
QString SearchFailureWords::Reason(const SearchFailureFacts& facts) {
  switch (facts.failure) {
    case SearchFailure::Unreachable: {
      QString why;
      switch (facts.connection) {
        case SearchFailureFacts::Connection::Refused:
          why = tr("连接被拒绝");
          break;
        case SearchFailureFacts::Connection::Unresolved:
          why = tr("找不到这个主机");
          break;
        case SearchFailureFacts::Connection::Other:
          // For other connection failures, the transfer's own reason stands in the brackets,
          // converted from UTF-8.
          why = FromUtf8(facts.transferReason);
          break;
      }
      //: %1 is the service's host and port, %2 why no connection was made.
      return tr("无法连接搜索服务 %1（%2）").arg(FromUtf8(facts.host), why);
    }
    // With a positive seconds count the number is named; zero or less gives the sentence without a
    // number.
    case SearchFailure::TimedOut:
      //: %1 is a number of seconds.
      return facts.seconds > 0 ? tr("搜索服务 %1 秒内没有回应").arg(facts.seconds, 0, 'g')
                               : tr("搜索服务没有及时回应");
    case SearchFailure::HttpStatus:
      return tr("搜索服务返回 HTTP %1").arg(facts.status);
    // A cap of zero bytes leaves the size out of the sentence, since SizeText would have nothing
    // to show.
    case SearchFailure::TooLarge:
      //: %1 is a size such as "256 MB".
      return facts.capBytes > 0
                 ? tr("回应超过 %1 上限")
                       .arg(FromLocal(LocalView(SizeText(static_cast<double>(facts.capBytes)))))
                 : tr("回应超过上限");
    case SearchFailure::CutShort:
      return tr("搜索服务的回复不完整");
    case SearchFailure::NotASearchReply:
      return tr("回应中没有搜索结果（不是搜索服务的回应）");
    // An empty fault text gives the short sentence, with no trailing colon.
    case SearchFailure::SoapFault:
      //: %1 is the service's own words.
      return facts.fault.empty() ? tr("搜索服务报错")
                                 : tr("搜索服务报错：%1").arg(FromUtf8(facts.fault));
    case SearchFailure::Aborted:
      break;
  }
  // Aborted breaks out of the switch to here. So does any value the switch does not name.
  return {};
}

QString SearchFailureWords::Message(const SearchOutcome& outcome) {
  const auto facts = FailureFacts(outcome);
  // No facts means the outcome did not fail. That, or an abandoned search, gives no message at
  // all.
  if (!facts || facts->failure == SearchFailure::Aborted) return {};
  return Failed(Reason(*facts));
}

QString SearchFailureWords::Failed(const QString& reasons) {
  return tr("搜索失败：%1").arg(reasons);
}

}  // namespace xyx
