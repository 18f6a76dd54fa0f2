// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Filling the result list: searches whose replies hold 100,000 and then 1,000,000 lines, from
// the click to the final column title, with the window shown (run under Xvfb). For each: the
// cost per row, the longest gap between two passes of the event loop from the click to the
// title, and the process's resident memory at the title. Then a reply that pauses after 100
// rows (how soon they show) and a million rows sent at 10 MB/s (the first row after the click,
// the last after the last byte). The replies come from a server in a child process, so that
// only the window's memory is counted. Then, for comparison, the naive way: one row per
// event-loop pass with a repaint after each.
//   xvfb-run -a build/release/bench/bench_gui_fill [small] [large] [naive-rows]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/results/player_locator.h"
#include "core/search/protocol.h"
#include "core/web/http_session.h"
#include "gui/app/controls.h"
#include "gui/app/main_window.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"
#include "gui/search/search_controller.h"
#include "window_bench_support.h"

namespace {

using bench::MonotonicNs;
using bench::ReadKeyword;
using bench::StatusKb;
using bench::WriteAll;

std::string Reply(int lines) {
  std::string body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope><SOAP-ENV:Body>"
      "<NS1:searchResponse><return xsi:type=\"xsd:string\">";
  const char* const names[] = {"大话西游 第%d集 HD", "Metropolis (1927) part %d",
                               "无间道 %d BD 中字"};
  char name[128];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(name, sizeof name, names[i % 3], i);
    body += std::to_string(50'000'000LL + i * 7919LL) + "|" + std::to_string(1'000'000 + i) +
            "ABCDEF0123456789ABCDEF0123|周星驰|0|" + name + "\n";
  }
  return body + "</return></NS1:searchResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Answers one search by its keyword: "N" a reply of N lines at once; "-1" a short reply after
// 1.5 s (a request in flight); "pN" the head and first 100 of N lines, then the rest after a
// second; "tN" N lines at 10 MB/s, writing the time of the last byte to `report`.
void Answer(int fd, const std::map<int, std::string>& replies, int report) {
  const std::string keyword = ReadKeyword(fd);
  const char mode = keyword.empty() ? '0' : keyword[0];
  const int lines = std::atoi(keyword.c_str() + (mode == 'p' || mode == 't' ? 1 : 0));
  if (lines < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const auto made = replies.find(lines);
  const std::string body = made == replies.end() ? Reply(std::max(lines, 0)) : made->second;
  const std::string head =
      "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  const std::string_view all(body);
  if (mode == 'p') {
    std::size_t first = all.find("<return");
    for (int line = 0; line < 100 && first != std::string_view::npos; ++line) {
      first = all.find('\n', first + 1);
    }
    first = first == std::string_view::npos ? all.size() : first + 1;
    if (!WriteAll(fd, head) || !WriteAll(fd, all.substr(0, first))) return;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    WriteAll(fd, all.substr(first));
  } else if (mode == 't') {
    // 64 KiB every 6.55 ms: 10 MB/s.
    constexpr std::size_t kChunk = 65536;
    constexpr double kBytesPerNs = 10e6 / 1e9;
    if (!WriteAll(fd, head)) return;
    const std::int64_t start = MonotonicNs();
    for (std::size_t sent = 0; sent < all.size(); sent += kChunk) {
      const auto due = start + static_cast<std::int64_t>(static_cast<double>(sent) / kBytesPerNs);
      const std::int64_t now = MonotonicNs();
      if (due > now) std::this_thread::sleep_for(std::chrono::nanoseconds(due - now));
      if (!WriteAll(fd, all.substr(sent, kChunk))) return;
    }
    const std::int64_t last = MonotonicNs();
    if (::write(report, &last, sizeof last) != sizeof last) return;
  } else {
    if (!WriteAll(fd, head)) return;
    WriteAll(fd, all);
  }
}

// Serves, in a child process, the replies of Answer, the large ones made before the server
// answers so that making them is not timed. Returns the port; `report` gets the read end of
// the pipe of last-byte times.
int StartServer(pid_t& child, std::vector<int> sizes, int& report) {
  int ports[2];
  int times[2];
  if (::pipe(ports) != 0 || ::pipe(times) != 0) return 0;
  child = ::fork();
  if (child == 0) {
    ::close(ports[0]);
    ::close(times[0]);
    std::map<int, std::string> replies;
    for (const int lines : sizes) replies[lines] = Reply(lines);
    const int listener = bench::Listen();
    if (listener < 0) ::_exit(1);
    const int port = bench::PortOf(listener);
    if (::write(ports[1], &port, sizeof port) != sizeof port) ::_exit(1);
    for (;;) {
      const int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) continue;
      std::thread([fd, &replies, report = times[1]] {
        Answer(fd, replies, report);
        ::close(fd);
      }).detach();
    }
  }
  ::close(ports[1]);
  ::close(times[1]);
  report = times[0];
  int port = 0;
  if (::read(ports[0], &port, sizeof port) != sizeof port) port = 0;
  ::close(ports[0]);
  return port;
}

// The longest time between two passes of the event loop: a zero-interval timer fires once a
// pass.
class GapMonitor : public QObject {
 public:
  void Start() {
    clock_.start();
    Reset();
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] {
      const qint64 now = clock_.nsecsElapsed();
      if (now - last_ > 20'000'000 && rows_) {
        std::printf("  gap of %.1f ms before row %d\n", static_cast<double>(now - last_) / 1e6,
                    rows_());
      }
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    timer_.start();
  }
  void Reset() {
    last_ = clock_.nsecsElapsed();
    longest_ = 0;
  }
  double LongestMs() const { return static_cast<double>(longest_) / 1e6; }
  void Stop() { timer_.stop(); }
  std::function<int()> rows_;

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

struct Fill {
  int rows;
  double ms;
  double gapMs;
  long rssKb;
};

}  // namespace

int main(int argc, char** argv) {
  const int small = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int large = argc > 2 ? std::atoi(argv[2]) : 1000000;
  const int naiveRows = argc > 3 ? std::atoi(argv[3]) : 2000;
  pid_t server = 0;
  int lastBytes = -1;
  const int port = StartServer(server, {small, large}, lastBytes);
  if (port == 0) return 1;

  QApplication app(argc, argv);
  xyx::HttpSession session;
  xyx::PlayerLocator locator;
  xyx::MainWindow window(session, locator);
  window.searchController()->SetServiceAddress(
      xyx::ServiceAddress(xyx::LocalView("127.0.0.1:" + std::to_string(port))));
  auto* list = window.findChild<xyx::ResultListView*>(QStringLiteral("列表框"));
  auto* model = qobject_cast<xyx::ResultListModel*>(list->model());
  auto* button = window.findChild<xyx::SearchButton*>(QStringLiteral("按钮搜索"));
  auto* edit = window.findChild<xyx::SearchEdit*>(QStringLiteral("编辑框搜索"));
  window.show();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 500) QCoreApplication::processEvents();
  std::printf("resident before the first search: %ld kB\n", StatusKb("VmRSS:"));

  GapMonitor gaps;
  gaps.rows_ = [&] { return model->rowCount(); };
  gaps.Start();
  // Clicks, and lets the window run until the search has ended; `firstRowMs` gets the time
  // from the click to the first row on screen.
  const auto run = [&](const QString& keyword, double* firstRowMs = nullptr) {
    edit->setText(keyword);
    QElapsedTimer timer;
    timer.start();
    button->click();
    bool first = false;
    while (button->text() != xyx::SearchController::IdleCaption()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
      if (!first && model->rowCount() > 0) {
        first = true;
        if (firstRowMs) *firstRowMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
      }
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
  };
  const auto search = [&](int lines) {
    // Rows of an earlier search, so that the filling starts where the list is emptied.
    model->AppendRow(xyx::ResultRow{{"earlier", "1 B", "x", "qvod://"}, 0, 1});
    gaps.Reset();
    const double ms = run(QString::number(lines));
    const Fill fill{model->rowCount(), ms, gaps.LongestMs(), StatusKb("VmRSS:")};
    std::printf(
        "search of %d lines: %d rows, click to final title %.0f ms (%.3f us a row), longest "
        "event-loop gap %.1f ms, resident %ld kB\n",
        lines, fill.rows, fill.ms, 1000 * fill.ms / fill.rows, fill.gapMs, fill.rssKb);
    return fill;
  };
  const Fill first = search(small);
  const Fill second = search(large);
  std::printf("resident at the final title with %d rows: %ld kB (peak %ld kB)\n", second.rows,
              second.rssKb, StatusKb("VmHWM:"));

  // A service that sends the head and 100 rows, then pauses for a second: how soon they show.
  double firstRowMs = -1;
  run(QStringLiteral("p%1").arg(small), &firstRowMs);
  std::printf("reply that pauses after 100 rows: first row on screen %.1f ms after the click\n",
              firstRowMs);
  // A million rows at 10 MB/s: the first on screen soon after the click, the last soon after
  // the last byte left the service.
  gaps.Reset();
  firstRowMs = -1;
  run(QStringLiteral("t%1").arg(large), &firstRowMs);
  const std::int64_t listed = MonotonicNs();
  std::int64_t lastByte = 0;
  if (::read(lastBytes, &lastByte, sizeof lastByte) != sizeof lastByte) lastByte = listed;
  std::printf(
      "%d rows at 10 MB/s: first row on screen %.1f ms after the click, all listed %.1f ms "
      "after the last byte was sent, longest event-loop gap %.1f ms\n",
      model->rowCount(), firstRowMs, static_cast<double>(listed - lastByte) / 1e6,
      gaps.LongestMs());
  gaps.Stop();
  std::printf("title: %s\n", model->ColumnTitle(0).toUtf8().constData());
  std::printf("cost per row, %d rows / %d rows: %.2f\n", large, small,
              (second.ms / second.rows) / (first.ms / first.rows));

  // A screen reader's look at the window during a request: twenty calls into the window's
  // thread, one after another, each reading the window's accessible children.
  std::atomic<qint64> lookNs{-1};
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer look;
    look.start();
    for (int call = 0; call < 20; ++call) {
      QMetaObject::invokeMethod(
          &window,
          [&] {
            QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
            for (int i = 0; top != nullptr && i < top->childCount(); ++i) {
              if (QAccessibleInterface* child = top->child(i)) (void)child->text(QAccessible::Name);
            }
          },
          Qt::BlockingQueuedConnection);
    }
    lookNs = look.nsecsElapsed();
  });
  edit->setText(QStringLiteral("-1"));
  button->click();
  while (lookNs < 0 || button->text() != xyx::SearchController::IdleCaption()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  reader.join();
  std::printf("twenty accessibility calls during a request: %.1f ms\n",
              static_cast<double>(lookNs.load()) / 1e6);

  // The naive way, on fewer rows: it grows with the square of the row count.
  model->Clear();
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < naiveRows; ++i) {
    model->AppendRow(
        xyx::ResultRow{{QStringLiteral("film %1").arg(i), "1 KB", "actor", "qvod://"}, 0, i});
    list->viewport()->repaint();
    QCoreApplication::processEvents();
  }
  const double naiveMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  std::printf(
      "naive, %d rows one per pass with a repaint each: %.0f ms (%.3f ms a row); "
      "naive / batched per row: %.0fx\n",
      naiveRows, naiveMs, naiveMs / naiveRows, (naiveMs / naiveRows) / (second.ms / second.rows));

  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  return 0;
}
