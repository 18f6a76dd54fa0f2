// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// AccessWebPage POSTing a 561-byte body to a local server that answers 1 MB, against a bare
// libcurl easy loop doing the same exchange, in the same run. Prints requests per second of
// both and their ratio.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "core/web/http_session.h"
#include "web_bench_data.h"

namespace {

std::string g_base;  // server address without the path
std::string g_body;
std::string g_utf8Reply;   // Chinese and Latin names in UTF-8, as the service sends them
std::string g_asciiReply;  // the same size, ASCII only
// Iterations and seconds per benchmark name, summed over the repetitions.
std::map<std::string, std::pair<double, double>> g_totals;

std::string MakeRequestBody() {
  std::string body =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
      "<NS1:search xmlns:NS1=\"urn:yxServiceIntf-IyxService\"><SKeyWord>";
  body += "\xE5\x91\xA8\xE6\x98\x9F\xE9\xA9\xB0";
  body +=
      "</SKeyWord><uName></uName><uPass></uPass></NS1:search></SOAP-ENV:Body>"
      "</SOAP-ENV:Envelope>";
  body.resize(561, ' ');
  return body;
}

// range(0): 0 the UTF-8 reply, 1 the ASCII reply; range(1): the encoding argument.
std::string UrlFor(std::int64_t reply) {
  return g_base + (reply == 0 ? "/utf8" : "/ascii");
}
const std::string& ReplyFor(std::int64_t reply) {
  return reply == 0 ? g_utf8Reply : g_asciiReply;
}

// Each benchmark keeps one HttpSession for all of its iterations. range(1) goes to
// WithPageArguments as the encoding argument, and the pairs in main pass 0 or -1. The reply is not
// checked against its expected size, only against being empty.
void BM_AccessWebPage(benchmark::State& state) {
  xyx::HttpSession session;
  const std::string url = UrlFor(state.range(0));
  const int encoding = static_cast<int>(state.range(1));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const xyx::LocalText text = session.AccessWebPage(
        xyx::WithPageArguments({.url = xyx::LocalText(url), .postBytes = xyx::RawView(g_body)}, 0,
                               std::nullopt, encoding));
    bytes += text.size();
    if (text.empty()) state.SkipWithError("empty reply");
  }
  // kIsRate divides the iteration count by the elapsed time, so this counter reads as requests per
  // second.
  state.counters["req/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(bytes);
}

// libcurl write callback that appends each received chunk to the std::string passed through
// CURLOPT_WRITEDATA. It returns size * count because any other value makes libcurl abort the
// transfer.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void BM_CurlEasyLoop(benchmark::State& state) {
  const std::string url = UrlFor(state.range(0));
  const std::size_t expected = ReplyFor(state.range(0)).size();
  // One easy handle serves every iteration, so libcurl can keep the connection to the local server
  // open between requests.
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, ("Referer: " + url).c_str());
  headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
  headers = curl_slist_append(
      headers, "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)");
  // An empty "Expect:" header stops libcurl from adding its own Expect header to the POST.
  headers = curl_slist_append(headers, "Expect:");
  std::string reply;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // CURLOPT_POSTFIELDS does not copy the bytes, so g_body must stay unchanged until the handle is
  // cleaned up. The explicit size below keeps libcurl from measuring the body with strlen.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, g_body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(g_body.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  // range(1): receive buffer in KiB, 0 for libcurl's default.
  if (state.range(1) > 0)
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(state.range(1)) * 1024);
  for (auto _ : state) {
    reply.clear();
    // A transfer that succeeds but returns a different number of bytes than the server's reply
    // also counts as a failure.
    if (curl_easy_perform(curl) != CURLE_OK || reply.size() != expected) {
      state.SkipWithError("exchange failed");
    }
  }
  state.counters["req/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The header list is freed only after the loop, because the handle uses it on every perform.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
}

// Adds each run's iterations and accumulated real time into g_totals under its benchmark name. A
// name that was registered in several rounds therefore ends up with one combined total.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto& [iterations, seconds] = g_totals[run.benchmark_name()];
      iterations += static_cast<double>(run.iterations);
      seconds += run.real_accumulated_time;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Rate is iterations divided by seconds. It is 0 for a name that never ran or that has no time,
// and main then skips the row when the curl side is 0.
double Rate(const std::string& name) {
  const auto it = g_totals.find(name);
  return it == g_totals.end() || it->second.second <= 0 ? 0 : it->second.first / it->second.second;
}

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  g_body = MakeRequestBody();
  g_utf8Reply = xyx::bench::MakeUtf8Reply(std::size_t{1} << 20);
  // The ASCII reply has the UTF-8 reply's exact length, with a '|' at every 97th byte (0, 97, 194,
  // …), so about 10,800 separators fall in the 1 MiB body.
  g_asciiReply = std::string(g_utf8Reply.size(), 'a');
  for (std::size_t i = 0; i < g_asciiReply.size(); i += 97) g_asciiReply[i] = '|';
  httplib::Server server;
  server.Post("/utf8", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(g_utf8Reply, "text/xml; charset=utf-8");
  });
  server.Post("/ascii", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(g_asciiReply, "text/xml; charset=utf-8");
  });
  // The server binds to a free port on the loopback address, and that port forms g_base.
  const int port = server.bind_to_any_port("127.0.0.1");
  // The server listens on its own thread. The wait below keeps any request from being sent before
  // it is running.
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  g_base = "http://127.0.0.1:" + std::to_string(port);

  // Interleaved repetitions, so that both sides see the same machine load.
  struct Pair {
    const char* session;
    const char* curl;
    std::int64_t reply;
    std::int64_t encoding;
    std::int64_t curlBufferKiB;
  };
  // The two raw rows share the same AccessWebPage name and encoding, and the first three rows
  // share the same default-buffer curl benchmark. The registration checks below register each of
  // these only once per round.
  const Pair pairs[] = {
      {"AccessWebPage/utf8-reply/decoded", "curl-easy/utf8-reply", 0, 0, 0},
      {"AccessWebPage/utf8-reply/raw", "curl-easy/utf8-reply", 0, -1, 0},
      {"AccessWebPage/utf8-reply/raw", "curl-easy/utf8-reply", 0, -1, 256},
      {"AccessWebPage/ascii-reply/decoded", "curl-easy/ascii-reply", 1, 0, 0},
  };
  for (int round = 0; round < 3; ++round) {
    std::set<std::string> registered;
    for (const Pair& p : pairs) {
      // Dedup key: the name plus the argument that tells the rows apart, e.g.
      // "AccessWebPage/utf8-reply/raw-1" or "curl-easy/utf8-reply256".
      const std::string session = std::string(p.session) + std::to_string(p.encoding);
      const std::string curl = std::string(p.curl) + std::to_string(p.curlBufferKiB);
      // insert().second is false for a key already seen in this round. `registered` is rebuilt
      // each round, so every distinct benchmark is registered once in each of the three rounds,
      // interleaved with the others.
      if (registered.insert(session).second) {
        benchmark::RegisterBenchmark(p.session, BM_AccessWebPage)
            ->Args({p.reply, p.encoding})
            ->UseRealTime()
            ->MinTime(1.0)
            ->Unit(benchmark::kMicrosecond);
      }
      if (registered.insert(curl).second) {
        benchmark::RegisterBenchmark(p.curl, BM_CurlEasyLoop)
            ->Args({p.reply, p.curlBufferKiB})
            ->UseRealTime()
            ->MinTime(1.0)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  // Initialize runs after registration, so command-line filters apply to the benchmarks just
  // registered.
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The server is stopped only after every benchmark has run, and then its thread is joined.
  server.stop();
  thread.join();
  for (const Pair& p : pairs) {
    // These names must match those the library reports: name, args and
    // "/min_time:1.000/real_time", e.g.
    // "AccessWebPage/utf8-reply/raw/0/-1/min_time:1.000/real_time". If Args or MinTime change
    // without matching changes here, Rate returns 0.
    const std::string session = std::string(p.session) + "/" + std::to_string(p.reply) + "/" +
                                std::to_string(p.encoding) + "/min_time:1.000/real_time";
    const std::string curl = std::string(p.curl) + "/" + std::to_string(p.reply) + "/" +
                             std::to_string(p.curlBufferKiB) + "/min_time:1.000/real_time";
    const double a = Rate(session);
    const double b = Rate(curl);
    // The shared curl baseline is printed once against each session row, and each ratio is session
    // rate over curl rate.
    if (b > 0) {
      const std::string buffer =
          p.curlBufferKiB > 0 ? std::to_string(p.curlBufferKiB) + " KiB buffer" : "default buffer";
      std::printf("%-34s %5.0f req/s vs %-21s (%-15s) %5.0f req/s: ratio %.2f (target >= 0.90)\n",
                  p.session, a, p.curl, buffer.c_str(), b, a / b);
    }
  }
  return 0;
}
