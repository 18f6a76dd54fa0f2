// Filling the result list: searches whose replies hold 100,000 and then 1,000,000 lines, from
// the click to the final column title, with the window shown (run under Xvfb). For each: the
// cost per row, the longest gap between two passes of the event loop from the click to the
// title, and the process's resident memory at the title. The replies come from a server in a
// child process, so that only the window's memory is counted. Then, for comparison, the naive
// way: one row per event-loop pass with a repaint after each.
//   xvfb-run -a build/release/bench/bench_gui_fill [small] [large] [naive-rows]

#include <httplib.h>
#include <signal.h>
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
#include <cstdio>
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

namespace {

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

// Serves, in a child process, a reply of as many lines as the keyword says, made before the
// server answers so that making it is not timed. Returns the port.
int StartServer(pid_t& child, std::vector<int> sizes) {
  int ports[2];
  if (::pipe(ports) != 0) return 0;
  child = ::fork();
  if (child == 0) {
    ::close(ports[0]);
    std::map<int, std::string> replies;
    for (const int lines : sizes) replies[lines] = Reply(lines);
    httplib::Server server;
    server.Post(std::string(xyx::kServicePath), [&replies](const httplib::Request& req,
                                                           httplib::Response& res) {
      const std::size_t at = req.body.find("<SKeyWord xsi:type=\"xsd:string\">");
      const int lines = at == std::string::npos ? 0 : std::atoi(req.body.c_str() + at + 32);
      // A keyword of "-1" is answered after a pause: a request in flight.
      if (lines < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      const auto reply = replies.find(lines);
      res.set_content(reply == replies.end() ? Reply(lines) : reply->second,
                      "text/xml; charset=utf-8");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (::write(ports[1], &port, sizeof port) != sizeof port) ::_exit(1);
    server.listen_after_bind();
    ::_exit(0);
  }
  ::close(ports[1]);
  int port = 0;
  if (::read(ports[0], &port, sizeof port) != sizeof port) port = 0;
  ::close(ports[0]);
  return port;
}

// A line of /proc/self/status in kB.
long StatusKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(static_cast<qsizetype>(std::strlen(field)))
          .trimmed()
          .split(' ')
          .value(0)
          .toLong();
  }
  return 0;
}

// The longest time between two passes of the event loop: a zero-interval timer fires once a
// pass, also in the nested passes that the search runs itself.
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
  const int port = StartServer(server, {small, large});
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
  const auto search = [&](int lines) {
    edit->setText(QString::number(lines));
    // Rows of an earlier search, so that the filling starts where the list is emptied.
    model->AppendRows({xyx::ResultRow{{"earlier", "1 B", "x", "qvod://"}, 0, 1}});
    gaps.Reset();
    QElapsedTimer timer;
    timer.start();
    button->click();
    const Fill fill{model->rowCount(), static_cast<double>(timer.nsecsElapsed()) / 1e6,
                    gaps.LongestMs(), StatusKb("VmRSS:")};
    std::printf(
        "search of %d lines: %d rows, click to final title %.0f ms (%.3f us a row), longest "
        "event-loop gap %.1f ms, resident %ld kB\n",
        lines, fill.rows, fill.ms, 1000 * fill.ms / fill.rows, fill.gapMs, fill.rssKb);
    return fill;
  };
  const Fill first = search(small);
  const Fill second = search(large);
  gaps.Stop();
  std::printf("title: %s\n", model->ColumnTitle(0).toUtf8().constData());
  std::printf("cost per row, %d rows / %d rows: %.2f\n", large, small,
              (second.ms / second.rows) / (first.ms / first.rows));
  std::printf("resident at the final title with %d rows: %ld kB (peak %ld kB)\n", second.rows,
              second.rssKb, StatusKb("VmHWM:"));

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
  // Should the reply have come first, the calls are answered here.
  while (lookNs < 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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
