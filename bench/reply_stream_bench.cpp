// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a 1,000,000-row UTF-8 reply as it arrives (ReplyStreamReader fed 64 KiB pieces) against
// the whole-body path (DecodeText, the exact cut, the record reader), in the same run; prints the
// ratio of the two times and how much memory each adds at its peak to the body it is given.
//   bench/run-reply-stream-bench.sh   (generates the reply, then runs this)
//   bench_reply_stream FILE --peak streamed|whole   (one reading in a fresh process, for the peak)

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "core/search/protocol.h"
#include "core/search/reply_stream.h"
#include "core/search/result_text.h"
#include "core/web/decode_text.h"
#include "ratio_reporter.h"

namespace {

constexpr std::size_t kPiece = 64 * 1024;
std::string g_reply;

// Both readings look at every record's size, as the list does when it adds the row.
std::size_t ReadWhole() {
  const xyx::LocalText text = xyx::DecodeText(xyx::RawView(g_reply));
  xyx::ResultRecordReader reader(xyx::ResultTextView(text).value_or(xyx::LocalView()));
  xyx::RecordView record;
  bool isRecord = false;
  std::size_t count = 0;
  while (reader.Next(record, isRecord)) {
    if (!isRecord) continue;
    benchmark::DoNotOptimize(record.SizeValue());
    ++count;
  }
  return count;
}

std::size_t ReadStreamed() {
  std::size_t count = 0;
  xyx::ReplyStreamReader reader(
      [&](const xyx::RecordView& record) {
        benchmark::DoNotOptimize(record.SizeValue());
        ++count;
      },
      [&] { count = 0; });
  const std::string_view body = g_reply;
  for (std::size_t at = 0; at < body.size(); at += kPiece) {
    reader.Feed(xyx::RawView(body.substr(at, kPiece)));
  }
  reader.Finish(true);
  return count;
}

void BM_WholeBody(benchmark::State& state) {
  std::size_t count = 0;
  for (auto _ : state) count = ReadWhole();
  state.counters["records"] = static_cast<double>(count);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_reply.size()));
}

void BM_Streamed64K(benchmark::State& state) {
  std::size_t count = 0;
  for (auto _ : state) count = ReadStreamed();
  state.counters["records"] = static_cast<double>(count);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_reply.size()));
}

BENCHMARK(BM_WholeBody)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Streamed64K)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string path = argc > 1 ? argv[1] : "build/bench-data/reply-1m.utf8";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  g_reply = buf.str();
  if (g_reply.empty()) {
    std::cerr << "no reply at " << path << " (run bench/run-reply-stream-bench.sh)\n";
    return 1;
  }
  if (argc > 3 && std::strcmp(argv[2], "--peak") == 0) {
    const long before = PeakKiB();
    const bool streamed = std::strcmp(argv[3], "streamed") == 0;
    const std::size_t count = streamed ? ReadStreamed() : ReadWhole();
    std::cout << (streamed ? "streamed" : "whole body") << ": " << count
              << " records, peak resident above the loaded body: " << (PeakKiB() - before) / 1024
              << " MB\n";
    return 0;
  }
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double whole = reporter.seconds["BM_WholeBody/min_time:3.000/real_time"];
  const double streamed = reporter.seconds["BM_Streamed64K/min_time:3.000/real_time"];
  if (whole > 0 && streamed > 0) {
    const double mb = static_cast<double>(g_reply.size()) / 1e6;
    std::cout << "reply: " << mb << " MB\n"
              << "whole body:   " << mb / whole << " MB/s\n"
              << "streamed 64K: " << mb / streamed << " MB/s\n"
              << "ratio (streamed / whole-body time): " << streamed / whole << "\n";
  }
  benchmark::Shutdown();
  return 0;
}
