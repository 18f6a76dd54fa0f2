// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The search as a job on threads of its own against real local servers: several services at
// once, never more transfers than the limit, each service's records and outcome kept apart,
// and a stop that ends every transfer.

#include "core/search/search_job.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "core/search/protocol.h"
#include "core/search/result_text.h"
#include "core/web/http_session.h"
#include "support/test_servers.h"

namespace xyx {
namespace {

const std::string kReturnHead = "<return xsi:type=\"xsd:string\">";

class SearchJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Room for every transfer the job may open, so that the server does not set the limit.
    server_.server().new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_.server().Post(
        std::string(kServicePath), [this](const httplib::Request& req, httplib::Response& res) {
          const int now = ++open_;
          int most = most_;
          while (now > most && !most_.compare_exchange_weak(most, now)) {
          }
          for (int waited = 0; waited < delayMs_ && !stopping_; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
          --open_;
          // The keyword names the service; its one row names it too.
          const std::size_t at = req.body.find("<SKeyWord xsi:type=\"xsd:string\">") + 32;
          const std::string keyword = req.body.substr(at, req.body.find('<', at) - at);
          res.set_content(kReturnHead + "1|H|a|0|" + keyword + "\n</return>", "text/xml");
        });
    server_.Start();
  }
  void TearDown() override {
    stopping_ = true;
    server_.Stop();
  }
  SearchRequest Request(const std::string& keyword) const {
    return {.address = ServiceAddress(LocalView("127.0.0.1:" + std::to_string(server_.port()))),
            .keyword = LocalText(keyword)};
  }

  test::HttplibServer server_;
  int delayMs_ = 0;
  std::atomic<int> open_{0};
  std::atomic<int> most_{0};
  std::atomic<bool> stopping_{false};
  HttpSession session_;
};

TEST_F(SearchJobTest, ManyServicesAtMostSixteenAtOnceEachKeptApart) {
  delayMs_ = 100;
  std::vector<SearchRequest> requests;
  for (int i = 0; i < 40; ++i) requests.push_back(Request("s" + std::to_string(i)));
  std::mutex mutex;
  std::map<std::size_t, std::string> names;
  std::map<std::size_t, bool> ended;
  std::atomic<bool> finished{false};
  SearchJob job(session_);
  SearchJob::Events events;
  events.record = [&](std::size_t service, const RecordView& record) {
    std::lock_guard lock(mutex);
    names[service] += record.name.view();
  };
  events.serviceEnded = [&](std::size_t service, const SearchOutcome& outcome) {
    std::lock_guard lock(mutex);
    ended[service] = outcome.ok() && outcome.rows == 1;
  };
  events.finished = [&] { finished = true; };
  ASSERT_TRUE(job.Start(requests, events));
  EXPECT_FALSE(job.Start(requests, events));  // one search at a time
  job.Wait();
  EXPECT_TRUE(finished);
  EXPECT_EQ(job.state(), SearchState::Idle);
  EXPECT_LE(most_.load(), static_cast<int>(SearchJob::kMostAtOnce));
  EXPECT_GT(most_.load(), 1);  // at the same time, not one after another
  ASSERT_EQ(names.size(), 40u);
  for (std::size_t i = 0; i < 40; ++i) {
    EXPECT_EQ(names[i], "s" + std::to_string(i));
    EXPECT_TRUE(ended[i]) << i;
  }
}

TEST_F(SearchJobTest, AStopEndsEveryTransferAtOnce) {
  delayMs_ = 10000;
  std::vector<SearchRequest> requests(3, Request("slow"));
  std::atomic<int> aborted{0};
  SearchJob job(session_);
  SearchJob::Events events;
  events.serviceEnded = [&](std::size_t, const SearchOutcome& outcome) {
    if (outcome.failure == SearchFailure::Aborted) ++aborted;
  };
  ASSERT_TRUE(job.Start(requests, events));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  job.Stop();
  EXPECT_EQ(job.state(), SearchState::Stopping);
  job.Wait();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(aborted.load(), 3);
}

}  // namespace
}  // namespace xyx
