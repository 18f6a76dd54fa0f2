// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Start-up and exit of the desktop program.

#include <memory>

class QCoreApplication;
class QWidget;

namespace xyx {

class HttpSession;
class PlayerLocator;

// Frees what the program holds for the whole run when it ends: the window first, since it
// refers to the rest, then the player's path and the HTTP session with its request object.
// However often it is asked to, it runs once.
class ExitRoutine {
 public:
  ExitRoutine(std::unique_ptr<QWidget>& window, std::unique_ptr<HttpSession>& session,
              PlayerLocator& locator)
      : window_(window), session_(session), locator_(locator) {}

  // Runs the routine when the application is about to quit.
  void Register(QCoreApplication& app);
  void Run();
  bool hasRun() const { return ran_; }

 private:
  std::unique_ptr<QWidget>& window_;
  std::unique_ptr<HttpSession>& session_;
  PlayerLocator& locator_;
  bool ran_ = false;
};

// With XIYINGXIA_STARTUP_MARKER=1 in the environment, prints one line once `window` has been
// painted and the event loop has gone idle:
//   xiyingxia-startup main_ms=<ms since main> cpu_ms=<processor time used>
//   epoch_us=<wall clock, microseconds>
void WatchStartup(QWidget& window);

// The whole desktop program: toolkit, HTTP session, player locator, exit routine, main window,
// message loop.
int RunDesktopProgram(int& argc, char** argv);

}  // namespace xyx
