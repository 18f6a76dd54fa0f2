// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs part of a test as an ordinary user. Root may read and write any file, so the tests of
// permissions run in a child process that, when the tests run as root, has become `nobody`
// first. The child reports what went wrong through a pipe.

#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace xyx::test {

// The user the child becomes: nobody for root, else the user running the tests.
struct Unprivileged {
  uid_t uid;
  gid_t gid;
};

inline Unprivileged UnprivilegedUser() {
  if (::geteuid() != 0) return {::geteuid(), ::getegid()};
  const passwd* nobody = ::getpwnam("nobody");
  return nobody ? Unprivileged{nobody->pw_uid, nobody->pw_gid} : Unprivileged{65534, 65534};
}

// A fresh directory under /tmp that the unprivileged user owns.
inline std::filesystem::path UnprivilegedDirectory(const char* name) {
  std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
  const char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) return {};
  const Unprivileged user = UnprivilegedUser();
  if (::chown(made, user.uid, user.gid) != 0) return {};
  return made;
}

// Runs `body` in a child as the unprivileged user. `body` returns what went wrong, empty when
// nothing did; so does this function, adding how the child ended when it did not end well.
inline std::string RunUnprivileged(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string problems;
    if (::geteuid() == 0) {
      const Unprivileged user = UnprivilegedUser();
      if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
        problems = "could not become an unprivileged user";
      }
    }
    if (problems.empty()) problems = body();
    for (std::size_t at = 0; at < problems.size();) {
      const ssize_t n = ::write(pipeFds[1], problems.data() + at, problems.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::_exit(0);  // no destructors or handlers of the parent's objects run twice
  }
  ::close(pipeFds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    report.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return report + " (child lost)";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    report += " (child ended with status " + std::to_string(status) + ")";
  }
  return report;
}

// Collects failed checks inside a child, which cannot report through GoogleTest.
class Checks {
 public:
  void Expect(bool ok, const std::string& what) {
    if (!ok) problems_ += what + "; ";
  }
  std::string Report() const { return problems_; }

 private:
  std::string problems_;
};

}  // namespace xyx::test
