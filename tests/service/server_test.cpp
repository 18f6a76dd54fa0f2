// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What clients see of the service: a real process on 127.0.0.1.
#include <httplib.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <regex>
#include <thread>

#include "core/search/protocol.h"
#include "core/search/result_text.h"
#include "core/text/encoding.h"
#include "raw_client.h"
#include "service_fixture.h"
#include "support/result_records.h"

namespace xyx::service {
namespace {

using namespace std::chrono_literals;

// The reply is read the way the client reads it: converted from UTF-8 to local text, its result
// text taken out of the envelope, then split into records.
std::vector<ResourceRecord> Records(const std::string& utf8Reply) {
  return test::ParseResultText(ExtractResultText(Utf8ToLocalText(Utf8View(utf8Reply))).view());
}

class ServerTest : public CatalogueFixture {
 protected:
  // `--db` with the fixture's catalogue always goes first, so each test's own arguments only add
  // to it.
  void Start(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--db", db_});
    ASSERT_TRUE(service_.Start(args)) << service_.stderrText();
  }
  httplib::Client Client() { return httplib::Client("127.0.0.1", service_.port()); }

  ServiceProcess service_;
};

TEST_F(ServerTest, AnswersTheSearchCallAndTheHealthCheck) {
  // `--access-log` makes the service write the log lines that are counted after the stop.
  Start({"--access-log"});
  auto client = Client();
  const auto res =
      client.Post(std::string(kServicePath), BuildSearchRequest(LocalView("metropolis")).str(),
                  "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  const auto records = Records(res->body);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(QvodAddress(records[0]),
            Utf8ToLocalText(Utf8View("qvod://4700000000|BBBB|大都会 Metropolis (1927)|")).str());

  // A byte-order mark before the XML declaration, as some toolkits write it.
  const auto bom =
      client.Post(std::string(kServicePath),
                  "\xEF\xBB\xBF" + BuildSearchRequest(Utf8ToLocalText(Utf8View("卓别林"))).str(),
                  "text/xml; charset=utf-8");
  ASSERT_TRUE(bom);
  EXPECT_EQ(bom->status, 200);
  ASSERT_EQ(Records(bom->body).size(), 1u);
  // "卓别林" is the actor of the fixture's CCCC row. It is sent as a call with a byte-order mark and
  // a UTF-8 content type.
  EXPECT_EQ(Records(bom->body)[0].hash, "CCCC");

  const auto health = client.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  // The health check answers with the catalogue's row count, four in the fixture.
  EXPECT_EQ(health->body, "4\n");

  // The process is stopped first, so all of its stderr, the log included, has been written.
  ASSERT_EQ(service_.Stop(SIGTERM), 0);
  // One common-log-format line per request.
  const std::regex line(
      R"(127\.0\.0\.1 - - \[\d{2}/\w{3}/\d{4}:\d{2}:\d{2}:\d{2} [+-]\d{4}\] "(POST|GET) /\S* HTTP/1\.1" 200 \d+)");
  std::istringstream log(service_.stderrText());
  int requests = 0;
  for (std::string l; std::getline(log, l);) {
    // Only lines that begin with the client address are access-log lines; the other stderr lines
    // are skipped. Three are expected: two POSTs and one GET.
    if (l.rfind("127.0.0.1", 0) == 0) {
      EXPECT_TRUE(std::regex_match(l, line)) << l;
      ++requests;
    }
  }
  EXPECT_EQ(requests, 3);
}

TEST_F(ServerTest, BadRequestsGetSoapFaults) {
  Start();
  auto client = Client();
  const std::string path(kServicePath);
  struct Row {
    httplib::Result res;
    int status;
  };
  // GET on the service path gives 405 and an unknown path 404. An empty body and a cut envelope
  // give 500, SOAP 1.1's status for client faults. A body one byte over 1 MiB gives 413. Every
  // answer must still carry a SOAP fault.
  Row rows[] = {
      {client.Get(path), 405},
      {client.Post("/other", BuildSearchRequest(LocalView("x")).str(), "text/xml"), 404},
      {client.Post(path, "", "text/xml"), 500},
      {client.Post(path, "<Envelope><Body>", "text/xml"), 500},
      {client.Post(path, std::string(1024 * 1024 + 1, 'x'), "text/xml"), 413},
  };
  for (auto& r : rows) {
    ASSERT_TRUE(r.res) << r.status;
    EXPECT_EQ(r.res->status, r.status);
    EXPECT_NE(r.res->body.find("<SOAP-ENV:Fault>"), std::string::npos) << r.status;
  }
  // Still serving after all of that.
  auto again = Client();
  // The empty keyword matches all four rows, so a full answer here shows searching still works.
  const auto ok = again.Post(path, BuildSearchRequest(LocalView("")).str(), "text/xml");
  ASSERT_TRUE(ok);
  EXPECT_EQ(Records(ok->body).size(), 4u);
}

TEST_F(ServerTest, PublishesItsWsdlWithAnAddressFromASafeHost) {
  Start();
  const std::string path(kServicePath);
  // The service's own address is the one the connection reached. It is expected whenever the Host
  // header cannot be used.
  const std::string own = "http://127.0.0.1:" + std::to_string(service_.port()) + path;
  struct Row {
    std::string request;
    std::string location;  // empty: no WSDL
  };
  // The query is matched without regard to case ("WsDl"), and a bracketed IPv6 host is kept. A
  // quote-injecting Host, two Host lines, and HTTP/1.0 with no Host all fall back to the own
  // address. "wsdlx", no query, and another path give no WSDL.
  const Row rows[] = {
      {"GET " + path + "?wsdl HTTP/1.1\r\nHost: example.org:81\r\n",
       "http://example.org:81" + path},
      {"GET " + path + "?WsDl HTTP/1.1\r\nHost: [::1]:9\r\n", "http://[::1]:9" + path},
      // A Host that is no host gives way to the address the connection reached.
      {"GET " + path + "?wsdl HTTP/1.1\r\nHost: a\"/><x y=\"\r\n", own},
      {"GET " + path + "?wsdl HTTP/1.1\r\nHost: a\r\nHost: b\r\n", own},
      {"GET " + path + "?wsdl HTTP/1.0\r\n", own},
      {"GET " + path + "?wsdlx HTTP/1.1\r\nHost: a\r\n", ""},
      {"GET " + path + " HTTP/1.1\r\nHost: a\r\n", ""},
      {"GET /other?wsdl HTTP/1.1\r\nHost: a\r\n", ""},
  };
  for (const Row& row : rows) {
    RawClient raw(service_.port());
    // With "Connection: close" the service ends the connection after its reply, so
    // ReceiveUntilClosed returns then rather than after 5 s.
    ASSERT_TRUE(raw.Send(row.request + "Connection: close\r\n\r\n"));
    const std::string reply = raw.ReceiveUntilClosed(5s);
    if (row.location.empty()) {
      EXPECT_NE(StatusOf(reply), 200) << row.request;
      continue;
    }
    EXPECT_EQ(StatusOf(reply), 200) << row.request;
    EXPECT_NE(reply.find("Content-Type: text/xml; charset=utf-8\r\n"), std::string::npos);
    EXPECT_NE(reply.find("<soap:address location=\"" + row.location + "\"/>"), std::string::npos)
        << row.request << reply;
    EXPECT_NE(reply.find("<part name=\"return\" type=\"xsd:string\"/>"), std::string::npos);
  }
}

TEST_F(ServerTest, Soap12CallsAreAnsweredInSoap12) {
  Start();
  auto client = Client();
  const std::string path(kServicePath);
  const std::string call12 =
      "<?xml version=\"1.0\"?><env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
      "<env:Body><m:search xmlns:m=\"urn:yxServiceIntf-IyxService\"><SKeyWord>metropolis</SKeyWord>"
      "<uName/><uPass/></m:search></env:Body></env:Envelope>";
  struct Row {
    std::string body;
    std::string contentType;
    int status;
    std::string holds;
  };
  // call12 sent as text/xml is still answered in SOAP 1.2 because of its root namespace. The
  // truncated call keeps its root start tag, so its fault is in 1.2 too, and 400 is 1.2's status
  // for a client fault.
  const Row rows[] = {
      {call12, "application/soap+xml; charset=utf-8", 200, "<env:Body><NS1:searchResponse"},
      {call12, "text/xml", 200, "<env:Body><NS1:searchResponse"},
      // The media type alone says SOAP 1.2, for faults too.
      {"not xml", "application/soap+xml", 400, "<env:Value>env:Sender</env:Value>"},
      {call12.substr(0, 120), "text/xml", 400, "<env:Value>env:Sender</env:Value>"},
      {BuildSearchRequest(LocalView("metropolis")).str(), "text/xml", 200,
       "<SOAP-ENV:Body><NS1:searchResponse"},
  };
  for (const Row& row : rows) {
    const auto res = client.Post(path, row.body, row.contentType);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, row.status) << row.body;
    // The expected fragment tells which envelope a row wants, and with it which content type the
    // reply must have.
    const bool soap12 = row.holds.starts_with("<env:");
    EXPECT_EQ(res->get_header_value("Content-Type"),
              soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8");
    EXPECT_NE(res->body.find(row.holds), std::string::npos) << res->body;
    if (row.status == 200) {
      EXPECT_EQ(Records(res->body).size(), 1u) << res->body;
    }
  }
}

TEST_F(ServerTest, SixteenClientsAtOnceAllGetCompleteAnswers) {
  Start();
  // Each keyword is paired with its expected record count: "e" and the empty keyword match all
  // four rows, "nothing" none.
  const std::pair<std::string, std::size_t> searches[] = {
      {"metropolis", 1}, {"e", 4}, {"", 4}, {"nothing", 0}};
  std::atomic<int> good{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 16; ++i) {
    // Each thread keeps its own httplib client, so its connection is reused across rounds. Because
    // of (i + round) % 4, all four keywords are in flight in every round. 16 threads times 10
    // rounds makes the 160 expected answers.
    clients.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", service_.port());
      for (int round = 0; round < 10; ++round) {
        const auto& [keyword, count] = searches[(i + round) % 4];
        const auto res = client.Post(std::string(kServicePath),
                                     BuildSearchRequest(LocalView(keyword)).str(), "text/xml");
        // Only a reply with status 200 and the right record count counts. The counter is atomic
        // because all threads add to it.
        if (res && res->status == 200 && Records(res->body).size() == count) ++good;
      }
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(good.load(), 160);
}

TEST_F(ServerTest, AThousandIdleConnectionsLeaveSearchesAnswered) {
  // A thousand sockets on this side too, past a soft limit of 1024 descriptors.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  // The soft limit is raised to 4096, or to the hard limit when that is lower, so this process can
  // hold a thousand sockets.
  files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
  setrlimit(RLIMIT_NOFILE, &files);
  Start();
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 1000; ++i) {
    idle.push_back(std::make_unique<RawClient>(service_.port()));
    ASSERT_TRUE(idle.back()->connected()) << i;
    // Half of them kept alive after a request of their own, half never saying a word.
    if (i % 2) {
      ASSERT_TRUE(idle.back()->Send(SearchRequest("e")));
      ASSERT_EQ(StatusOf(idle.back()->ReceiveReply(10s)), 200) << i;
    }
  }
  auto client = Client();
  // A 5-second read limit turns a service starved by the idle connections into a failure instead
  // of a hang.
  client.set_read_timeout(5, 0);
  const auto res =
      client.Post(std::string(kServicePath),
                  BuildSearchRequest(Utf8ToLocalText(Utf8View("卓别林"))).str(), "text/xml");
  ASSERT_TRUE(res);
  EXPECT_EQ(Records(res->body).size(), 1u);
  // The kept-alive ones are still served.
  ASSERT_TRUE(idle[999]->Send(SearchRequest("metropolis")));
  EXPECT_EQ(Records(idle[999]->ReceiveReply(10s)).size(), 1u);
}

TEST_F(ServerTest, SlowAndSilentClientsAreAnswered408AndClosed) {
  // The head must arrive within 1 s; a connection waiting between requests or for a body lasts 1.5
  // s.
  Start({"--head-timeout", "1", "--idle-timeout", "1.5"});
  RawClient silent(service_.port());
  RawClient slow(service_.port());
  RawClient slowBody(service_.port());
  RawClient keptAlive(service_.port());
  ASSERT_TRUE(keptAlive.Send(SearchRequest("e")));
  ASSERT_EQ(StatusOf(keptAlive.ReceiveReply(5s)), 200);
  const std::string full = SearchRequest("e");
  // `bodyAt` is the offset just past the blank line. Sending bodyAt + 10 bytes gives the whole
  // head and the first 10 bytes of the body.
  const auto bodyAt = full.find("\r\n\r\n") + 4;
  ASSERT_TRUE(slowBody.Send(full.substr(0, bodyAt + 10)));
  ASSERT_TRUE(slow.Send("POST /qvodabmservice.dll/soap/IyxService HTTP/1.1\r\n"));
  const auto start = std::chrono::steady_clock::now();
  std::string slowReply;
  // A header line goes out every 100 ms or so, at most 30 times (about 3 s), until any byte comes
  // back. Since the 408 must come in under 3 s, the head limit runs from the head's start, not
  // from its latest byte.
  for (int i = 0; i < 30 && slowReply.empty(); ++i) {
    slow.Send("X-Slow: one line at a time\r\n");
    slowReply = slow.ReceiveAtLeast(1, 100ms);
  }
  const auto slowTook = std::chrono::steady_clock::now() - start;
  // The rest of the 408 reply is added to the byte or bytes already read.
  slowReply += slow.ReceiveUntilClosed(5s);
  EXPECT_EQ(StatusOf(slowReply), 408) << slowReply;
  EXPECT_LT(slowTook, 3s);
  EXPECT_EQ(StatusOf(silent.ReceiveUntilClosed(5s)), 408);
  // The body has as long as an idle connection to arrive.
  EXPECT_EQ(StatusOf(slowBody.ReceiveUntilClosed(5s)), 408);
  // A kept-alive connection is closed without a word once idle too long.
  EXPECT_TRUE(keptAlive.ClosedWithin(5s));
  // Once closed, nothing more arrives: the idle connection gets no 408 reply.
  EXPECT_EQ(keptAlive.ReceiveUntilClosed(1s), "");
}

TEST_F(ServerTest, HeaderFloodsAreAnswered431WithMemoryBounded) {
  Start();
  // RssAnon is the process's anonymous resident memory in kB, read before the floods.
  const long before = service_.StatusKb("RssAnon");
  ASSERT_GT(before, 0);
  // A million header lines, sent as fast as the service takes them.
  RawClient flood(service_.port());
  ASSERT_TRUE(flood.Send("POST /qvodabmservice.dll/soap/IyxService HTTP/1.1\r\n"));
  std::string lines;
  // About 10,000 lines go out per send and up to 100 sends are made, near a million lines. The
  // loop stops at the first send that fails because the service closed or reset the connection.
  for (int i = 0; i < 10000; ++i) lines += "X-Flood: " + std::to_string(i) + "\r\n";
  bool cut = false;
  for (int i = 0; i < 100 && !cut; ++i) cut = !flood.Send(lines);
  EXPECT_EQ(StatusOf(flood.ReceiveUntilClosed(5s)), 431);

  struct Row {
    std::string head;
    const char* what;
  };
  std::string manyFields, longField;
  // The service accepts 95 extra fields and rejects 101 with 431, so its field limit lies between
  // them. One 65 KiB field is rejected with 431 too.
  for (int i = 0; i < 101; ++i) manyFields += "X-" + std::to_string(i) + ": x\r\n";
  longField = "X-Long: " + std::string(65 * 1024, 'x') + "\r\n";
  std::string fewFields;
  for (int i = 0; i < 95; ++i) fewFields += "X-" + std::to_string(i) + ": x\r\n";
  for (const auto& [extra, status] :
       {std::pair{manyFields, 431}, std::pair{longField, 431}, std::pair{fewFields, 200}}) {
    RawClient client(service_.port());
    ASSERT_TRUE(client.Send(SearchRequest("e", extra)));
    EXPECT_EQ(StatusOf(client.ReceiveReply(5s)), status) << extra.size();
  }
  const long after = service_.StatusKb("RssAnon");
  // Growth must stay under 8 MiB (8 × 1024 kB) for all the floods together.
  EXPECT_LT(after - before, 8 * 1024) << before << " kB before, " << after << " kB after";
}

TEST_F(ServerTest, ConnectionsBeyondTheLimitAreRefusedAtOnce) {
  Start({"--max-connections", "20"});
  std::vector<std::unique_ptr<RawClient>> open;
  // Each of the 20 connections gets a reply before the next opens, so all 20 are open when the
  // extra one arrives.
  for (int i = 0; i < 20; ++i) {
    open.push_back(std::make_unique<RawClient>(service_.port()));
    ASSERT_TRUE(open.back()->Send(SearchRequest("e")));
    ASSERT_EQ(StatusOf(open.back()->ReceiveReply(5s)), 200);
  }
  RawClient extra(service_.port());
  // The 21st connection gets a 503 without sending anything and is closed.
  EXPECT_EQ(StatusOf(extra.ReceiveUntilClosed(2s)), 503);
  // Destroying the last client closes its socket. The service may notice this late, so a new
  // client is tried up to 50 times with 20 ms pauses.
  open.pop_back();
  // Once one goes, a new one is served.
  for (int tries = 0; tries < 50; ++tries) {
    RawClient again(service_.port());
    again.Send(SearchRequest("e"));
    if (StatusOf(again.ReceiveReply(2s)) == 200) return;
    std::this_thread::sleep_for(20ms);
  }
  FAIL() << "no connection served after one closed";
}

// A catalogue large enough that a reply goes out in several pieces.
class LongReplyTest : public ServerTest {
 protected:
  // The fixture's setup runs first to make `dir_`. Then `db_` is pointed at a new catalogue of
  // kRows rows, so Start serves it. Row i has size 1000 + i, hash "H" + i, one of seven actors,
  // and a name containing "long" and "film i".
  void SetUp() override {
    CatalogueFixture::SetUp();
    const auto tsv = dir_ / "long.tsv";
    std::ofstream out(tsv);
    for (int i = 0; i < kRows; ++i) {
      out << 1000 + i << "\tH" << i << "\t演员 Actor " << i % 7 << "\t长片 A long name of film "
          << i << " | with a bar\n";
    }
    out.close();
    db_ = (dir_ / "long.sqlite").string();
    const auto imported = ImportCatalogue(db_, tsv.string());
    ASSERT_TRUE(imported) << imported.reason();
    ASSERT_EQ(imported->rows, kRows);
  }
  // About 5 MB of reply, more than the socket buffers hold.
  static constexpr int kRows = 60000;
};

TEST_F(LongReplyTest, LongRepliesArriveWholeAndInOrderOverHttp11And10) {
  // `--limit 5500` caps how many records one reply holds.
  Start({"--limit", "5500"});
  auto client = Client();
  const auto res = client.Post(std::string(kServicePath),
                               BuildSearchRequest(LocalView("long")).str(), "text/xml");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Transfer-Encoding"), "chunked");
  const auto records = Records(res->body);
  ASSERT_EQ(records.size(), 5500u);
  // Every 997th record is sampled. Because hash "H" + i must sit at index i, the records must come
  // in import order.
  for (std::size_t i = 0; i < records.size(); i += 997) {
    EXPECT_EQ(records[i].hash, "H" + std::to_string(i));
    EXPECT_EQ(records[i].name, Utf8ToLocalText(Utf8View("长片 A long name of film " +
                                                        std::to_string(i) + " | with a bar"))
                                   .str());
  }
  // The same connection goes on after a reply in pieces.
  const auto next = client.Post(std::string(kServicePath),
                                BuildSearchRequest(LocalView("film 12")).str(), "text/xml");
  ASSERT_TRUE(next);
  EXPECT_EQ(Records(next->body).size(), 1111u);  // 12, 120-129, 1200-1299, 12000-12999

  // HTTP/1.0 knows no chunks: the reply ends with the connection.
  RawClient old(service_.port());
  std::string request = SearchRequest("");
  // The 8 characters "HTTP/1.1" become "HTTP/1.0" in the request line.
  request.replace(request.find("HTTP/1.1"), 8, "HTTP/1.0");
  ASSERT_TRUE(old.Send(request));
  const std::string reply = old.ReceiveUntilClosed(10s);
  EXPECT_EQ(StatusOf(reply), 200);
  EXPECT_EQ(reply.find("chunked"), std::string::npos);
  // Without chunks, the body is simply everything after the head.
  EXPECT_EQ(Records(reply.substr(reply.find("\r\n\r\n") + 4)).size(), 5500u);
}

TEST_F(LongReplyTest, StopLetsTheReplyInFlightFinishThenExitsZero) {
  // The limit equals kRows, so the reply holds all 60,000 rows, the about 5 MB noted with kRows.
  Start({"--limit", std::to_string(kRows)});
  RawClient reader(service_.port());
  RawClient idle(service_.port());
  ASSERT_TRUE(idle.Send(SearchRequest("e")));
  ASSERT_EQ(StatusOf(idle.ReceiveReply(5s)), 200);
  ASSERT_TRUE(reader.Send(SearchRequest("")));
  // Reading 64 KiB first makes sure the reply is under way before SIGTERM is sent.
  std::string reply = reader.ReceiveAtLeast(64 * 1024, 5s);
  ASSERT_EQ(StatusOf(reply), 200);
  kill(service_.pid(), SIGTERM);
  // On the stop, the idle kept-alive connection is closed promptly while the reply in flight goes
  // on.
  EXPECT_TRUE(idle.ClosedWithin(2s));
  std::this_thread::sleep_for(300ms);  // the reader is slow
  reply += reader.ReceiveUntilClosed(10s);
  EXPECT_EQ(service_.Wait(10s), 0) << service_.stderrText();
  // Dechunk only succeeds when the final chunk arrived, so a reply cut off by the stop fails here.
  const auto body = Dechunk(reply.substr(reply.find("\r\n\r\n") + 4));
  ASSERT_TRUE(body) << "the reply in pieces is incomplete";
  EXPECT_EQ(Records(*body).size(), static_cast<std::size_t>(kRows));
}

TEST_F(ServerTest, PrivateCatalogueDirectoryIsGoneAfterAStop) {
  const auto tmp = dir_ / "tmp";
  std::filesystem::create_directory(tmp);
  // TMPDIR points at the test directory, so the service's private directory appears where it can
  // be inspected.
  const std::vector<std::string> env = {"TMPDIR=" + tmp.string()};
  for (const int signal : {SIGTERM, SIGINT}) {
    ServiceProcess service;
    // With `--import` and no `--db`, the service builds its catalogue in a private directory under
    // TMPDIR.
    ASSERT_TRUE(service.Start({"--import", (dir_ / "catalogue.tsv").string()}, env))
        << service.stderrText();
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(tmp)) made.push_back(entry);
    ASSERT_EQ(made.size(), 1u);
    // Only the owner may read, write or enter the directory (0700).
    EXPECT_EQ(std::filesystem::status(made[0]).permissions(), std::filesystem::perms::owner_all);
    // The name must not be the bare template; its X's must have been filled in.
    EXPECT_NE(made[0].filename().string(), "xiyingxia-service-XXXXXX");
    EXPECT_TRUE(std::filesystem::exists(made[0] / "catalogue.sqlite"));
    httplib::Client client("127.0.0.1", service.port());
    const auto res = client.Post(std::string(kServicePath),
                                 BuildSearchRequest(LocalView("e")).str(), "text/xml");
    ASSERT_TRUE(res);
    EXPECT_EQ(Records(res->body).size(), 4u);
    EXPECT_EQ(service.Stop(signal), 0) << signal;
    // After each signal, the private directory is gone and TMPDIR is empty again.
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << signal;
  }
  // --build-only without --db: a usage error that leaves nothing behind.
  ServiceProcess buildOnly;
  // Start fails, the process exits with status 1, and it prints its usage.
  EXPECT_FALSE(
      buildOnly.Start({"--build-only", "--import", (dir_ / "catalogue.tsv").string()}, env));
  EXPECT_EQ(buildOnly.Wait(10s), 1);
  EXPECT_NE(buildOnly.stderrText().find("usage:"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

}  // namespace
}  // namespace xyx::service
