// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Several services into one list: eight services of 100,000 rows each, half of them the same
// resources at every service, searched at once in the real window (run under Xvfb), against
// one service whose reply holds the same 800,000 rows. From the click to the final title, the
// rows listed, and the process's peak resident memory. One process per run, so that each peak
// is its own. "three": one service that answers at once, one that answers after 1.5 s and one
// that is not there: when the first rows show, and when the last.
//   xvfb-run -a build/release/bench/bench_gui_merge one|eight|three [rows-per-service]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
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

constexpr int kServices = 8;

// Row `id` as every service that has it writes it.
void AppendRow(std::string& body, long id) {
  body += std::to_string(50'000'000L + id * 7919L) + "|" + std::to_string(1'000'000 + id) +
          "ABCDEF0123456789ABCDEF0123|周星驰|0|大话西游 第" + std::to_string(id) + "集 HD\n";
}

std::string Envelope(const std::string& lines) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope><SOAP-ENV:Body>"
         "<NS1:searchResponse><return xsi:type=\"xsd:string\">" +
         lines + "</return></NS1:searchResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Service `k`'s rows: the shared half (ids below rows / 2), then its own.
std::string ServiceLines(int k, int rows) {
  std::string lines;
  for (long id = 0; id < rows / 2; ++id) AppendRow(lines, id);
  for (long id = 0; id < rows - rows / 2; ++id) AppendRow(lines, 10'000'000L * (k + 1) + id);
  return lines;
}

// In a child process: a port for each of the eight services and one for the single service
// with all their rows, and one that serves the second service's rows after 1.5 s. Returns the
// ports in that order.
std::vector<int> StartServers(pid_t& child, int rows) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::vector<std::string> replies;
    std::string all;
    for (int k = 0; k < kServices; ++k) {
      std::string lines = ServiceLines(k, rows);
      all += lines;
      replies.push_back(Envelope(lines));
    }
    replies.push_back(Envelope(all));
    replies.push_back(replies[1]);  // the slow service's
    std::vector<std::thread> servers;
    for (const std::string& reply : replies) {
      const int listener = bench::Listen();
      const int port = bench::PortOf(listener);
      if (::write(pipeEnds[1], &port, sizeof port) != sizeof port) ::_exit(1);
      const bool slow = &reply == &replies.back();
      servers.emplace_back([listener, &reply, slow] {
        for (;;) {
          const int fd = ::accept(listener, nullptr, nullptr);
          if (fd < 0) continue;
          std::thread([fd, &reply, slow] {
            if (!bench::ReadKeyword(fd).empty()) {
              if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
              const std::string head =
                  "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                  std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n";
              if (bench::WriteAll(fd, head)) bench::WriteAll(fd, reply);
            }
            ::close(fd);
          }).detach();
        }
      });
    }
    for (std::thread& server : servers) server.join();
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::vector<int> ports(kServices + 2);
  for (int& port : ports) {
    if (::read(pipeEnds[0], &port, sizeof port) != sizeof port) return {};
  }
  ::close(pipeEnds[0]);
  return ports;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "one";
  const bool eight = mode == "eight";
  const bool three = mode == "three";
  const int rows = argc > 2 ? std::atoi(argv[2]) : 100000;
  pid_t server = 0;
  const std::vector<int> ports = StartServers(server, rows);
  if (ports.empty()) return 1;

  QApplication app(argc, argv);
  xyx::HttpSession session;
  xyx::PlayerLocator locator;
  xyx::MainWindow window(session, locator);
  const auto address = [](int port) {
    return xyx::ServiceAddress(xyx::LocalView("127.0.0.1:" + std::to_string(port)));
  };
  std::vector<xyx::SearchController::Service> services;
  if (eight) {
    for (int k = 0; k < kServices; ++k) {
      services.push_back({QStringLiteral("服务%1").arg(k + 1), address(ports[k])});
    }
  } else if (three) {
    services.push_back({QStringLiteral("快"), address(ports[0])});
    services.push_back({QStringLiteral("慢"), address(ports[kServices + 1])});
    services.push_back({QStringLiteral("无"), address(1)});
  } else {
    services.push_back({QStringLiteral("全部"), address(ports[kServices])});
  }
  window.searchController()->SetServices(services);
  auto* list = window.findChild<xyx::ResultListView*>(QStringLiteral("列表框"));
  auto* model = qobject_cast<xyx::ResultListModel*>(list->model());
  auto* button = window.findChild<xyx::SearchButton*>(QStringLiteral("按钮搜索"));
  window.show();
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 500) QCoreApplication::processEvents();

  QElapsedTimer timer;
  timer.start();
  button->click();
  double firstMs = -1;
  while (button->text() != xyx::SearchController::IdleCaption()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    if (firstMs < 0 && model->rowCount() > 0)
      firstMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  }
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  if (three) {
    std::printf(
        "three services: first rows on screen %.1f ms after the click, %d rows listed "
        "%.0f ms after it\n",
        firstMs, model->rowCount(), ms);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    return 0;
  }
  std::printf(
      "%s: %d rows listed of %d received, click to final title %.0f ms, resident %ld kB, peak "
      "%ld kB\n",
      eight ? "eight services" : "one service", model->rowCount(),
      eight ? kServices * rows : kServices * rows, ms, bench::StatusKb("VmRSS:"),
      bench::StatusKb("VmHWM:"));
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  return 0;
}
