// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A reply read as it arrives gives, for every split of the body, the records that the
// whole-body rules give.

#include "core/search/reply_stream.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/encoding.h"
#include "support/reply_reading.h"

namespace xyx {
namespace {

using namespace std::string_literals;

// This is everything before the result lines, up to the typed return element's opening.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
    "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
    "<NS1:searchResponse><return xsi:type=\"xsd:string\">";
const std::string kTail = "</return></NS1:searchResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";

std::string Envelope(const std::string& lines) {
  return kHead + lines + kTail;
}

// `n` result lines in UTF-8, numbered from `from`.
std::string Rows(int n, int from = 0) {
  std::string s;
  for (int i = from; i < from + n; ++i) {
    s += std::to_string(1000 + i) + "|H" + std::to_string(i) + "|演员|0|无间道 " +
         std::to_string(i) + "\r\n";
  }
  return s;
}

// whole tells the reader whether the body is complete. records, resultText and ended are what
// reading the whole body must give.
struct Case {
  const char* what;
  std::string body;
  bool whole = true;
  std::size_t records = 0;
  bool resultText = false;
  bool ended = false;
  int resetsInSmallPieces = 0;  // fed a byte (or, for a large body, a kilobyte) at a time
};

std::vector<Case> Cases() {
  // The cut is the 49 full rows plus 22 bytes of the 50th. "1049|H49|演员|0|无" is 21 bytes, so the
  // cut falls after the first byte of 间.
  const std::string cutInsideCharacter = kHead + Rows(50).substr(0, Rows(49).size() + 22);
  // Each case with one reset changes its reading partway: a late Big5 declaration, invalid bytes,
  // or a body declared whole that ends mid-character. When the body is cut short instead, there is
  // no reset. Reading ends at a zero byte, with ended false, and at 0x1A, with ended true.
  return {
      {"UTF-8 reply", Envelope(Rows(300)), true, 300, true, true, 0},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + Envelope(Rows(40)), true, 40, true, true,
       0},
      {"UTF-16LE", test::Utf16Body(Envelope(Rows(40)), false), true, 40, true, true, 0},
      {"UTF-16BE", test::Utf16Body(Envelope(Rows(40)), true), true, 40, true, true, 0},
      // Valid UTF-8 up to its end, where a head section declares Big5: the names read as Big5.
      {"Big5 declared late",
       Envelope(Rows(60) + "7|H|a|0|\xC3\xA4\xC3\xA4\n") +
           "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">"
           "</head></html>",
       true, 61, true, true, 1},
      {"UTF-8 declared in a meta tag",
       "<html><head><meta charset=\"utf-8\"></head>" + Envelope(Rows(10)), true, 10, true, true, 0},
      {"invalid UTF-8 after 100 records", Envelope(Rows(100) + "\xFF" + Rows(20, 100)), true, 120,
       true, true, 1},
      {"local text from the start", Utf8ToLocalText(Utf8View(Envelope(Rows(30)))).str(), true, 30,
       true, true, 0},
      {"a zero byte mid-line", Envelope(Rows(30) + "5|H|a|0|na\0me\n"s + Rows(5)), true, 30, true,
       false, 0},
      {"0x1A ends the lines", Envelope(Rows(20) + "9|H|a|0|last\x1A" + Rows(5)), true, 21, true,
       true, 0},
      {"LF, CR LF and a lone CR",
       Envelope("1|A|a|0|one\n2|B|b|0|two\r\n3|C|c|0|th\rree\r\n4|D|d|0|4"), true, 4, true, true,
       0},
      {"references", Envelope("1|A|a&amp;b|0|x &#x4E2D; &#124; y\n2|B|b|0|&lt;z&gt;\n"), true, 2,
       true, true, 0},
      {"no end marker", kHead + Rows(40) + "77|H|a|0|cut her", true, 40, true, false, 0},
      {"cut short inside a character", cutInsideCharacter, false, 49, true, false, 0},
      {"a character left incomplete by a whole body", cutInsideCharacter, true, 49, true, false, 1},
      {"toolkit return element",
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
       "<tns:searchResponse xmlns:tns=\"urn:x\"><tns:return>" +
           Rows(25) + "</tns:return></tns:searchResponse></soap:Body></soap:Envelope>",
       true, 25, true, true, 0},
      {"SOAP fault",
       "<SOAP-ENV:Envelope><SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
       "<faultstring>没有 &amp; 结果</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body>"
       "</SOAP-ENV:Envelope>",
       true, 0, false, false, 0},
      {"empty body", "", true, 0, false, false, 0},
      {"two bytes", "\xEF\xBB", true, 0, false, false, 0},
      // More than the reader keeps in memory: the bytes come back from its temporary file.
      {"a large body invalid at its end", Envelope(Rows(30000)) + "\xFF", true, 30000, true, true,
       1},
  };
}

// Every piece boundary: none, every byte (every kilobyte for a large body), and random ones.
std::vector<std::vector<std::size_t>> Splits(std::size_t size) {
  // splits[0] is empty, so the body comes in one piece. splits[1] cuts at every byte, or at every
  // kilobyte above 64 KiB.
  std::vector<std::vector<std::size_t>> splits(2);
  const std::size_t step = size <= 64 * 1024 ? 1 : 1024;
  for (std::size_t at = step; at < size; at += step) splits[1].push_back(at);
  // Seeding with the size makes the random splits repeat from run to run. The rounds alternate
  // between pieces of at most 7 bytes and at most 4096 bytes.
  std::mt19937_64 rng(size);
  for (int round = 0; round < 6; ++round) {
    std::vector<std::size_t> cuts;
    const std::size_t longest = round % 2 == 0 ? 7 : 4096;
    for (std::size_t at = 0; size > 0 && at < size;) {
      at += 1 + rng() % longest;
      cuts.push_back(at);
    }
    splits.push_back(std::move(cuts));
  }
  return splits;
}

void ExpectSameReading(const Case& c) {
  // The whole-body reading is checked against the case first. Every split must then reproduce it
  // exactly, with at most one reset.
  const test::ReplyReading want = test::ReadWholeReply(c.body, c.whole);
  EXPECT_EQ(want.records.size(), c.records);
  EXPECT_EQ(want.resultText, c.resultText);
  EXPECT_EQ(want.ended, c.ended);
  const auto splits = Splits(c.body.size());
  for (std::size_t i = 0; i < splits.size(); ++i) {
    SCOPED_TRACE("split " + std::to_string(i));
    const test::ReplyReading got = test::ReadReplyInPieces(c.body, splits[i], c.whole);
    ASSERT_EQ(got.records, want.records);
    EXPECT_EQ(got.counted, want.records.size());
    EXPECT_EQ(got.resultText, want.resultText);
    EXPECT_EQ(got.ended, want.ended);
    EXPECT_EQ(got.reply, want.reply);
    EXPECT_LE(got.resets, 1);
    // The reset count is pinned only for the finest split, where each character's bytes arrive
    // separately.
    if (i == 1) {
      EXPECT_EQ(got.resets, c.resetsInSmallPieces);
    }
  }
}

TEST(ReplyStream, EverySplitGivesTheWholeBodyRecords) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    ExpectSameReading(c);
  }
}

TEST(ReplyStream, ReadsTheLateDecisionsAsTheWholeBodyDoes) {
  // The late Big5 declaration really changes the names, and a fault stays readable.
  const auto big5 = test::ReadWholeReply(Cases()[4].body);
  ASSERT_FALSE(big5.records.empty());
  EXPECT_EQ(big5.records.back()[4], "\xB0\xEA\xB0\xEA");  // 瓣瓣, not ää
  const auto fault = test::ReadReplyInPieces(Cases()[16].body, {5, 80});
  EXPECT_NE(fault.reply.view().find("<faultstring>"), std::string_view::npos);
}

TEST(ReplyStream, KeepsTheBodyInMemoryWhenNoTemporaryFileCanBeMade) {
  const Case c = Cases().back();
  // With TMPDIR pointing at a missing directory, no temporary file can be made, and the large case
  // must still read the same. A failed ASSERT inside ExpectSameReading returns only from that
  // helper, so TMPDIR is still restored.
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", "/nonexistent/xiyingxia", 1);
  ExpectSameReading(c);
  if (old) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

TEST(ReplyStream, HandsEachRecordOverWhenItsLineCompletes) {
  std::vector<std::string> names;
  int resets = 0;
  ReplyStreamReader reader([&](const RecordView& r) { names.emplace_back(r.name.view()); },
                           [&] { ++resets; });
  const std::string body = "\xEF\xBB\xBF" + Envelope("1|A|a|0|one\r\n2|B|b|0|二\r\n3|C|c|0|3");
  const std::size_t second = body.find("2|B");
  const std::size_t midCharacter = body.find("二") + 1;
  // The first piece ends one byte into the second line, so only "one" is complete.
  reader.Feed(RawView(std::string_view(body).substr(0, second + 1)));
  EXPECT_EQ(names, std::vector<std::string>{"one"});
  // This piece ends after the first byte of 二, which is three bytes in UTF-8, so no new record
  // appears.
  reader.Feed(RawView(std::string_view(body).substr(second + 1, midCharacter - second - 1)));
  EXPECT_EQ(names.size(), 1u);
  // The last two bytes of 二 and the CR LF complete the second line. Its name is handed over in
  // local text.
  reader.Feed(RawView(std::string_view(body).substr(midCharacter, 4)));  // through the CR LF
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "\xB6\xFE");  // 二 in local text
  reader.Feed(RawView(std::string_view(body).substr(midCharacter + 4)));
  EXPECT_EQ(names.size(), 3u);  // "</return>" ends the last line
  // Finish reports all three records and that the end was reached. The body is valid UTF-8 with a
  // byte-order mark, so there is no reset.
  const auto end = reader.Finish(true);
  EXPECT_EQ(end.records, 3u);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(resets, 0);
}

}  // namespace
}  // namespace xyx
