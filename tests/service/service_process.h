#pragma once
// The service as a real process on 127.0.0.1 and a bare TCP client that can misbehave, for the
// tests of what clients see.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace xyx::service {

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
  int Stop(int signal, std::chrono::milliseconds wait = std::chrono::seconds(15));
  // Waits for the exit of a process that ends by itself.
  int Wait(std::chrono::milliseconds wait);

  int port() const { return port_; }
  int pid() const { return pid_; }
  std::string stderrText() const;
  // A line of /proc/<pid>/status in kB, such as "RssAnon".
  long StatusKb(const std::string& field) const;

 private:
  int pid_ = -1;
  int port_ = 0;
  std::string stderrPath_;
};

// A blocking client socket with a time limit on each receive.
class RawClient {
 public:
  // `from`: the local address to connect from (such as "127.0.0.2"), else the system's choice.
  explicit RawClient(int port, const char* from = nullptr);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  // False when the service has closed or reset the connection.
  bool Send(std::string_view bytes);
  // Everything until the service closes the connection or `wait` passes.
  std::string ReceiveUntilClosed(std::chrono::milliseconds wait);
  // At least `bytes` bytes, or what arrived until `wait` passed.
  std::string ReceiveAtLeast(std::size_t bytes, std::chrono::milliseconds wait);
  // One reply with a Content-Length (head and body), or what arrived until `wait` passed.
  std::string ReceiveReply(std::chrono::milliseconds wait);
  // One reply in chunks (head and body) read as fast as it comes, or what arrived until `wait`
  // passed or the connection closed.
  std::string ReceiveChunkedReply(std::chrono::milliseconds wait);
  // True when the service has closed the connection (end of file or reset) within `wait`.
  bool ClosedWithin(std::chrono::milliseconds wait);

 private:
  int fd_ = -1;
  std::string buffered_;
};

// The body of a chunked reply, or nothing when it is malformed or incomplete.
std::optional<std::string> Dechunk(std::string_view chunked);

// The status code of a reply's first line, 0 when there is none.
int StatusOf(const std::string& reply);

// A client's search call as the client writes it: head and body in one send.
std::string SearchRequest(const std::string& keyword, const std::string& extraHeaders = {});

}  // namespace xyx::service
