// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pg_cluster.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "support/unprivileged.h"

extern char** environ;

namespace xyx::service {

namespace {

std::string FindBindir() {
  for (const char* dir : {"/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin"}) {
    if (::access((std::string(dir) + "/initdb").c_str(), X_OK) == 0) return dir;
  }
  return {};
}

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Stops the server found in the directory and removes the directory once its parent process
// has gone: its standard input is a pipe whose other end only the tests hold.
constexpr const char* kWatcher =
    "cat >/dev/null; "
    "pid=$(head -n 1 \"$1/data/postmaster.pid\" 2>/dev/null); "
    "if [ -n \"$pid\" ] && kill -QUIT \"$pid\" 2>/dev/null; then "
    "  for i in $(seq 100); do kill -0 \"$pid\" 2>/dev/null || break; sleep 0.1; done; "
    "fi; "
    "rm -rf \"$1\"";

}  // namespace

PostgresCluster::~PostgresCluster() {
  if (running_) RunAsOwner({bindir_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "fast", "-w", "stop"});
  if (watcher_ >= 0) {
    ::close(watcher_);
    int status = 0;
    ::waitpid(watcherPid_, &status, 0);
  }
}

bool PostgresCluster::RunAsOwner(const std::vector<std::string>& argv) {
  const test::Unprivileged user = test::UnprivilegedUser();
  const std::string log = dir_ + "/command.log";
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
      ::_exit(126);
    }
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, STDIN_FILENO);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error_ = argv[0] + " failed: " + ReadFile(log);
    return false;
  }
  return true;
}

bool PostgresCluster::Prepare() {
  bindir_ = FindBindir();
  if (bindir_.empty()) {
    error_ =
        "no PostgreSQL server programs in /usr/lib/postgresql/15/bin "
        "(scripts/install-deps.sh installs postgresql-15)";
    return false;
  }
  const auto made = test::UnprivilegedDirectory("xyx-pg");
  if (made.empty()) {
    error_ = "cannot make a directory for the cluster";
    return false;
  }
  dir_ = made.string();
  // The watcher first, so that nothing made after this point outlives the tests.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own session: a signal to the tests' process group leaves it to do its work.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const char* argv[] = {"/bin/sh", "-c", kWatcher, "xyx-pg-watcher", dir_.c_str(), nullptr};
  pid_t pid = -1;
  const int rc =
      posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipeFds[0]);
  if (rc != 0) {
    ::close(pipeFds[1]);
    error_ = "cannot start the cluster's watcher";
    return false;
  }
  watcher_ = pipeFds[1];
  watcherPid_ = pid;
  return true;
}

bool PostgresCluster::Start() {
  if (!Prepare()) return false;

  {
    std::ofstream(dir_ + "/password") << "Pw-of-postgres-41d2\n";
    const test::Unprivileged user = test::UnprivilegedUser();
    if (::chown((dir_ + "/password").c_str(), user.uid, user.gid) != 0) return false;
  }
  if (!RunAsOwner({bindir_ + "/initdb", "-D", dir_ + "/data", "-U", "postgres", "-A", "trust",
                   "--auth-host=scram-sha-256", "--pwfile=" + dir_ + "/password", "-E", "UTF8",
                   "--locale=C.UTF-8", "--no-sync"})) {
    return false;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = FreePort();
    if (StartServer()) break;
  }
  if (!running_) return false;
  Sql("postgres", std::string("CREATE ROLE xyx LOGIN PASSWORD '") + kPassword + "'");
  Sql("postgres", "CREATE DATABASE xyx OWNER xyx");
  return error_.empty();
}

bool PostgresCluster::StartServer() {
  std::filesystem::remove(dir_ + "/command.log");
  // Durability is of no use to a cluster that lives for one test.
  running_ = RunAsOwner({bindir_ + "/pg_ctl", "-D", dir_ + "/data", "-l", dir_ + "/server.log",
                         "-w", "-t", "60", "-o",
                         "-p " + std::to_string(port_) + " -k " + dir_ +
                             " -c listen_addresses=127.0.0.1 -c fsync=off"
                             " -c full_page_writes=off -c synchronous_commit=off"
                             " -c shared_buffers=32MB",
                         "start"});
  if (!running_) error_ += ReadFile(dir_ + "/server.log");
  return running_;
}

bool PostgresCluster::Pause() {
  if (!RunAsOwner({bindir_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "fast", "-w", "stop"})) {
    return false;
  }
  running_ = false;
  return true;
}

bool PostgresCluster::Resume() {
  return StartServer();
}

bool PostgresCluster::StartStandbyOf(const PostgresCluster& primary) {
  if (!Prepare()) return false;
  // initdb's trust lines let the socket take replication connections.
  if (!RunAsOwner({bindir_ + "/pg_basebackup", "-h", primary.dir_, "-p",
                   std::to_string(primary.port_), "-U", "postgres", "-D", dir_ + "/data", "-R",
                   "-X", "stream", "-c", "fast", "--no-sync"})) {
    return false;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = FreePort();
    if (StartServer()) break;
  }
  return running_;
}

std::string PostgresCluster::Sql(const std::string& database, const std::string& sql) {
  const std::string conninfo =
      "host=" + dir_ + " port=" + std::to_string(port_) + " user=postgres dbname=" + database;
  std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(conninfo.c_str()), PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    error_ = PQerrorMessage(connection.get());
    return {};
  }
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection.get(), sql.c_str()),
                                                       PQclear);
  const auto status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    error_ = PQresultErrorMessage(result.get());
    return {};
  }
  return status == PGRES_TUPLES_OK && PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0)
                                                                  : "";
}

std::string PostgresCluster::SocketUri(const std::string& database) const {
  return "postgresql://xyx@/" + database + "?host=" + dir_ + "&port=" + std::to_string(port_);
}

std::string PostgresCluster::TcpUri(const std::string& password,
                                    const std::string& database) const {
  return "postgresql://xyx:" + password + "@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

PostgresCluster& SharedCluster() {
  static PostgresCluster cluster;
  static const bool started = cluster.Start();
  (void)started;
  return cluster;
}

}  // namespace xyx::service
