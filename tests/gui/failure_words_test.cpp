// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's words for each way a search fails, as the status bar shows them.

#include <QTest>

#include "gui/search/failure_words.h"
#include "window_test_main.h"

// Declaring the metatype lets addColumn and QFETCH carry SearchFailureFacts through QVariant as a
// column type.
Q_DECLARE_METATYPE(xyx::SearchFailureFacts)

namespace xyx {

// Every reason row is checked twice: alone, and wrapped as the status bar's failure message.
class FailureWordsTest : public QObject {
  Q_OBJECT

 private slots:
  void eachFailureSaysWhyWithWhatItConcerns_data();
  void eachFailureSaysWhyWithWhatItConcerns();
  void aSuccessOrAnAbandonedSearchSaysNothing();
};

using Facts = SearchFailureFacts;

// Each row gives one failure's facts and the Chinese reason the window shows; unset optional facts
// give a shorter sentence without that detail.
void FailureWordsTest::eachFailureSaysWhyWithWhatItConcerns_data() {
  QTest::addColumn<Facts>("facts");
  QTest::addColumn<QString>("reason");
  const Utf8Text host("127.0.0.1:8080");
  QTest::newRow("HTTP status") << Facts{.failure = SearchFailure::HttpStatus,
                                        .host = host,
                                        .status = 500}
                               << QStringLiteral("搜索服务返回 HTTP 500");
  QTest::newRow("fault") << Facts{.failure = SearchFailure::SoapFault,
                                  .host = host,
                                  .fault = Utf8Text("keyword <b> refused")}
                         << QStringLiteral("搜索服务报错：keyword <b> refused");
  QTest::newRow("fault without words")
      << Facts{.failure = SearchFailure::SoapFault, .host = host} << QStringLiteral("搜索服务报错");
  QTest::newRow("not a search reply")
      << Facts{.failure = SearchFailure::NotASearchReply, .host = host}
      << QStringLiteral("回应中没有搜索结果（不是搜索服务的回应）");
  // 256 << 20 bytes is 268435456, which must read as "256 MB".
  QTest::newRow("too large") << Facts{.failure = SearchFailure::TooLarge,
                                      .host = host,
                                      .capBytes = std::size_t{256} << 20}
                             << QStringLiteral("回应超过 256 MB 上限");
  QTest::newRow("too large, no cap known")
      << Facts{.failure = SearchFailure::TooLarge, .host = host} << QStringLiteral("回应超过上限");
  QTest::newRow("cut short") << Facts{.failure = SearchFailure::CutShort, .host = host}
                             << QStringLiteral("搜索服务的回复不完整");
  // Whole seconds print with no fraction ("1 秒"); the next row checks that 2.5 keeps its fraction.
  QTest::newRow("timed out") << Facts{.failure = SearchFailure::TimedOut,
                                      .host = host,
                                      .seconds = 1}
                             << QStringLiteral("搜索服务 1 秒内没有回应");
  QTest::newRow("timed out after 2.5 s")
      << Facts{.failure = SearchFailure::TimedOut, .host = host, .seconds = 2.5}
      << QStringLiteral("搜索服务 2.5 秒内没有回应");
  QTest::newRow("timed out, no limit known")
      << Facts{.failure = SearchFailure::TimedOut, .host = host}
      << QStringLiteral("搜索服务没有及时回应");
  // Only the Unreachable reasons name the host, inside full-width parentheses with the cause.
  QTest::newRow("refused") << Facts{.failure = SearchFailure::Unreachable,
                                    .host = host,
                                    .connection = Facts::Connection::Refused}
                           << QStringLiteral("无法连接搜索服务 127.0.0.1:8080（连接被拒绝）");
  QTest::newRow("unresolved")
      << Facts{.failure = SearchFailure::Unreachable,
               .host = Utf8Text("no-such-host.invalid:8080"),
               .connection = Facts::Connection::Unresolved}
      << QStringLiteral("无法连接搜索服务 no-such-host.invalid:8080（找不到这个主机）");
  // The "%1" in the transfer's words must come out literally, not be taken as a placeholder and
  // replaced.
  QTest::newRow("the transfer's words")
      << Facts{.failure = SearchFailure::Unreachable,
               .host = host,
               .transferReason = Utf8Text("Recv failure %1: reset")}
      << QStringLiteral("无法连接搜索服务 127.0.0.1:8080（Recv failure %1: reset）");
}

void FailureWordsTest::eachFailureSaysWhyWithWhatItConcerns() {
  QFETCH(Facts, facts);
  QFETCH(QString, reason);
  QCOMPARE(SearchFailureWords::Reason(facts), reason);
  // Failed puts "搜索失败：", with its full-width colon, in front of whatever reason it is given.
  QCOMPARE(SearchFailureWords::Failed(reason), QStringLiteral("搜索失败：") + reason);
}

// Message is empty for a default SearchOutcome, a success, and for Aborted, so neither puts words
// in the status bar; a real failure such as CutShort gives the full failure message.
void FailureWordsTest::aSuccessOrAnAbandonedSearchSaysNothing() {
  SearchOutcome outcome;
  QVERIFY(SearchFailureWords::Message(outcome).isEmpty());
  outcome.failure = SearchFailure::Aborted;
  QVERIFY(SearchFailureWords::Message(outcome).isEmpty());
  outcome.failure = SearchFailure::CutShort;
  QCOMPARE(SearchFailureWords::Message(outcome), QStringLiteral("搜索失败：搜索服务的回复不完整"));
}

}  // namespace xyx

XIYINGXIA_WINDOW_TEST_MAIN(xyx::FailureWordsTest)
#include "failure_words_test.moc"
