// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The reference search service as a real process on an ephemeral port of 127.0.0.1, for every
// C++ test that talks to it: the service's own and the window's. The program is
// XIYINGXIA_SERVICE_BINARY, defined by the test's target.

#include <chrono>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

namespace xyx::test {

class ServiceProcess {
 public:
  ServiceProcess() = default;
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // Starts the service with `args` (port 0 is added) and waits for its "listening" line.
  // `environment` entries ("NAME=value") are added to this process's environment.
  // Returns false when it does not start; its stderr is then in stderrText().
  bool Start(const std::vector<std::string>& args,
             const std::vector<std::string>& environment = {});
  // Sends `signal` and waits for the exit; returns the exit status, or -1 for a death by signal
  // or no exit within `wait`.
  int Stop(int signal = SIGTERM, std::chrono::milliseconds wait = std::chrono::seconds(15));
  // Waits for the exit of a process that ends by itself.
  int Wait(std::chrono::milliseconds wait);

  int port() const { return port_; }
  // "HOST:PORT" as the service names where it listens.
  const std::string& host() const { return host_; }
  int pid() const { return pid_; }
  std::string stderrText() const;
  // A line of /proc/<pid>/status in kB, such as "RssAnon".
  long StatusKb(const std::string& field) const;

 private:
  int pid_ = -1;
  int port_ = 0;
  std::string host_;
  std::string stderrPath_;
};

// Writes `bytes` to `path` (a catalogue to import, say); false when it cannot.
bool WriteFile(const std::string& path, std::string_view bytes);

}  // namespace xyx::test
