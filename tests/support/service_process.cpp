// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/service_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/deadline.h"

extern char** environ;

namespace xyx::test {

namespace {

using Clock = std::chrono::steady_clock;
using test::RemainingMs;

}  // namespace

// Kills a child that is still running, so a test that fails early leaves no service behind, then
// deletes the stderr file.
ServiceProcess::~ServiceProcess() {
  if (pid_ > 0) Stop(SIGKILL, std::chrono::seconds(5));
  if (!stderrPath_.empty()) std::remove(stderrPath_.c_str());
}

bool ServiceProcess::Start(const std::vector<std::string>& args,
                           const std::vector<std::string>& environment) {
  // mkstemp rewrites the XXXXXX in place, so the name must be a writable array.
  char errName[] = "/tmp/xyx-service-stderr-XXXXXX";
  const int errFd = mkstemp(errName);
  if (errFd < 0) return false;
  stderrPath_ = errName;
  int out[2];
  if (pipe(out) != 0) return false;

  // Port 0 comes before the caller's arguments; the service reports the port it actually bound.
  std::vector<std::string> argv = {XIYINGXIA_SERVICE_BINARY, "--port", "0"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp;
  for (auto& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout goes to the pipe and its stderr to the temporary file, which stays readable
  // after it exits.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const int rc = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent keeps only the pipe's read end, so a read sees end of file once the child closes
  // its stdout.
  close(out[1]);
  close(errFd);
  if (rc != 0) {
    pid_ = -1;
    close(out[0]);
    return false;
  }
  // Everything up to the first line end: "xiyingxia-service listening on HOST:PORT".
  std::string line;
  // One 30-second deadline covers the whole wait, and reading a byte at a time takes nothing past
  // the first line.
  const auto end = Clock::now() + std::chrono::seconds(30);
  char c;
  while (line.find('\n') == std::string::npos) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, RemainingMs(end)) <= 0 || read(out[0], &c, 1) != 1) break;
    line += c;
  }
  close(out[0]);
  const auto at = line.find("listening on ");
  const auto colon = line.rfind(':');
  if (at == std::string::npos || colon == std::string::npos) return false;
  port_ = std::atoi(line.c_str() + colon + 1);
  host_ = line.substr(at + 13, line.find_last_not_of("\r\n") + 1 - (at + 13));
  return port_ > 0;
}

int ServiceProcess::Wait(std::chrono::milliseconds wait) {
  if (pid_ <= 0) return -1;
  const auto end = Clock::now() + wait;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    // pid_ is cleared only once the child is reaped; a time-out returns -1 and leaves it set.
    if (done == pid_) break;
    if (Clock::now() >= end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ServiceProcess::Stop(int signal, std::chrono::milliseconds wait) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal);
  // If this wait timed out, pid_ is still set, so the child is killed with SIGKILL and reaped, and
  // -1 is returned.
  const int status = Wait(wait);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Wait(std::chrono::seconds(5));
  }
  return status;
}

std::string ServiceProcess::stderrText() const {
  std::ifstream in(stderrPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

long ServiceProcess::StatusKb(const std::string& field) const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // For "VmRSS:   1234 kB", atol skips the spaces and returns 1234.
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // flush returns the stream, whose state records a failed open or write.
  return static_cast<bool>(out.flush());
}

}  // namespace xyx::test
