// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a search reply: extract the result text, read its lines, split them and build the
// records. Compared with `wc -l` over the same file in the same run.
//   bench/run-search-bench.sh   (generates the 1,000,000-line reply, then runs this)

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "core/search/protocol.h"
#include "core/search/result_text.h"
#include "core/text/typed_text.h"
#include "ratio_reporter.h"

namespace {

std::string g_path;
std::string g_reply;
std::string g_toolkitReply;  // the same rows as a SOAP toolkit writes them: <tns:return>

void BM_ReadReply(benchmark::State& state) {
  std::size_t count = 0;
  for (auto _ : state) {
    xyx::ResultRecordReader reader(
        xyx::ResultTextView(xyx::LocalView(g_reply)).value_or(xyx::LocalView()));
    xyx::RecordView record;
    bool isRecord = false;
    count = 0;
    while (reader.Next(record, isRecord)) {
      if (isRecord) {
        benchmark::DoNotOptimize(record.SizeValue());
        ++count;
      }
    }
  }
  state.counters["records"] = static_cast<double>(count);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_reply.size()));
}

// A reply without the exact start marker is read through the XML tokenizer.
void BM_ReadToolkitReply(benchmark::State& state) {
  for (auto _ : state) {
    const auto text = xyx::ResultText(xyx::LocalView(g_toolkitReply));
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_toolkitReply.size()));
}

void BM_WcL(benchmark::State& state) {
  const std::string cmd = "wc -l < '" + g_path + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("wc failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_reply.size()));
}

BENCHMARK(BM_ReadReply)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ReadToolkitReply)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  g_path = argc > 1 ? argv[1] : "build/bench-data/reply-1m.gb18030";
  std::ifstream in(g_path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  g_reply = buf.str();
  if (g_reply.empty()) {
    std::cerr << "no reply at " << g_path << " (run bench/run-search-bench.sh)\n";
    return 1;
  }
  const std::size_t head = g_reply.find("<return xsi:type=\"xsd:string\">");
  const std::size_t tail = g_reply.rfind("</return>");
  if (head != std::string::npos && tail != std::string::npos && head < tail) {
    const std::size_t body = head + std::string_view("<return xsi:type=\"xsd:string\">").size();
    g_toolkitReply = g_reply.substr(0, head) + "<tns:return xmlns:tns=\"urn:x\">" +
                     g_reply.substr(body, tail - body) + "</tns:return>" + g_reply.substr(tail + 9);
  }
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.seconds["BM_ReadReply/min_time:2.000/real_time"];
  const double wc = reporter.seconds["BM_WcL/min_time:2.000/real_time"];
  if (ours > 0 && wc > 0) {
    const double mb = static_cast<double>(g_reply.size()) / 1e6;
    std::cout << "reply: " << mb << " MB\n"
              << "read reply: " << mb / ours << " MB/s\n"
              << "wc -l:      " << mb / wc << " MB/s\n"
              << "ratio (ours / wc -l time): " << ours / wc << "\n";
  }
  benchmark::Shutdown();
  return 0;
}
