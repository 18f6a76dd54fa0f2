// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stop while a long search is being answered: a real service process, a real SIGTERM.
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/search/protocol.h"
#include "core/text/encoding.h"
#include "raw_client.h"
#include "service/options.h"
#include "service_fixture.h"
#include "support/result_records.h"

namespace xyx::service {
namespace {

using namespace std::chrono_literals;

// 220,000 entries, 200,000 of them with "斑马纹" in the name: a search for it gives a reply of
// about 22 MB, read from the catalogue a page at a time.
class LongSearchTest : public CatalogueFixture {
 protected:
  void SetUp() override {
    CatalogueFixture::SetUp();
    const auto tsv = dir_ / "zebra.tsv";
    {
      std::ofstream out(tsv, std::ios::binary);
      for (int i = 1; i <= kEntries; ++i) {
        out << 700000000 + i << "\tH" << i << "\t演员 Actor " << i % 97 << "\t"
            << (i % 11 ? "斑马纹 " : "") << "Film " << i
            << " 草原上的故事 Stripes on the savanna plains\n";
      }
    }
    db_ = (dir_ / "zebra.sqlite").string();
    std::string error;
    ASSERT_EQ(ImportCatalogue(db_, tsv.string(), error), kEntries) << error;
  }

  static std::string Zebra() { return Utf8ToLocalText(Utf8View("斑马纹")).str(); }
  static std::string ZebraCall() { return BuildSearchRequest(LocalView(Zebra())).str(); }

  static constexpr int kEntries = 220000;
};

TEST_F(LongSearchTest, AStopEndsTheSearchesInFlightExitsZeroAndKeepsTheCatalogue) {
  ServiceProcess service;
  ASSERT_TRUE(service.Start({"--db", db_, "--limit", "1000000"})) << service.stderrText();

  // One client asks again the moment a reply has arrived, on the same kept-alive connection,
  // reading as fast as it can. Every reply it gets whole is the same; the one in flight at the
  // stop may be cut off when the stop time runs out, the connection is closed after it.
  std::string first;
  std::atomic<int> whole{0}, differing{0};
  std::thread reader([&] {
    RawClient client(service.port());
    while (client.Send(SearchRequest(Zebra()))) {
      const std::string reply = client.ReceiveChunkedReply(120s);
      const auto headEnd = reply.find("\r\n\r\n");
      const auto body =
          headEnd == std::string::npos ? std::nullopt : Dechunk(reply.substr(headEnd + 4));
      if (!body) break;
      if (StatusOf(reply) != 200 || (whole > 0 && *body != first)) {
        ++differing;
        break;
      }
      if (whole == 0) first = *body;
      ++whole;
    }
  });
  // Another asks and reads nothing: its reply is still in flight when the stop time runs out.
  RawClient stalled(service.port());
  ASSERT_TRUE(stalled.Send(SearchRequest(Zebra())));

  for (int i = 0; i < 1200 && whole == 0; ++i) std::this_thread::sleep_for(100ms);
  ASSERT_GT(whole, 0) << "no reply arrived";
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(kill(service.pid(), SIGTERM), 0);
  const auto stopTime = std::chrono::duration_cast<std::chrono::milliseconds>(Limits{}.stopTimeout);
  EXPECT_EQ(service.Wait(stopTime + 10s), 0) << service.stderrText();
  reader.join();
  EXPECT_EQ(differing, 0);
  EXPECT_NE(service.stderrText().find("still being written when the stop time ran out"),
            std::string::npos)
      << service.stderrText();

  // The catalogue is as it was: the same search gives the same reply.
  ServiceProcess again;
  ASSERT_TRUE(again.Start({"--db", db_, "--limit", "1000000"})) << again.stderrText();
  httplib::Client client("127.0.0.1", again.port());
  client.set_read_timeout(120, 0);
  const auto res = client.Post(std::string(kServicePath), ZebraCall(), "text/xml");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_TRUE(res->body == first) << "a search after the restart gives other rows";
  const auto records =
      test::ParseResultText(ExtractResultText(Utf8ToLocalText(Utf8View(first))).view());
  ASSERT_EQ(records.size(), 200000u);
  EXPECT_EQ(records.front().hash, "H1");
  EXPECT_EQ(records.back().hash, "H219999");
  EXPECT_EQ(again.Stop(SIGTERM), 0);
}

}  // namespace
}  // namespace xyx::service
