// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A throwaway PostgreSQL cluster for the tests: initdb into a fresh directory as an
// unprivileged user (nobody when the tests run as root), a Unix socket in that directory and a
// free port on 127.0.0.1. A watcher process stops the server and removes the directory when
// this process ends in any way, a crash included.

#include <string>
#include <vector>

namespace xyx::service {

class PostgresCluster {
 public:
  PostgresCluster() = default;
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // Creates and starts the cluster with a database "xyx" owned by the role "xyx" (password
  // kPassword, needed over TCP; the socket needs none). False with the reason in error().
  bool Start();
  // Instead of Start(): a hot standby of `primary`, copied by pg_basebackup and following it
  // by streaming replication (read-only, as a replica behind the instances is).
  bool StartStandbyOf(const PostgresCluster& primary);
  // Stops the server (fast shutdown) and starts it again on the same port and socket.
  bool Pause();
  bool Resume();
  // Runs SQL as the superuser; the first row's first value, or nothing.
  std::string Sql(const std::string& database, const std::string& sql);

  // The database over the socket, as the role "xyx".
  std::string SocketUri(const std::string& database = "xyx") const;
  // The database over TCP with a password.
  std::string TcpUri(const std::string& password, const std::string& database = "xyx") const;
  int port() const { return port_; }
  bool running() const { return running_; }
  const std::string& error() const { return error_; }

  static constexpr const char* kPassword = "Pw-of-xyx-9f3c";

 private:
  bool RunAsOwner(const std::vector<std::string>& argv);
  // The directory and the watcher that removes it when the tests end.
  bool Prepare();
  bool StartServer();

  std::string bindir_;
  std::string dir_;
  int port_ = 0;
  int watcher_ = -1;  // pipe to the watcher; it acts when this end closes
  int watcherPid_ = -1;
  bool running_ = false;
  std::string error_;
};

// One cluster for this test process, started on first use.
PostgresCluster& SharedCluster();

}  // namespace xyx::service
