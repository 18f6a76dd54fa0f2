// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Closing the main window ends the message loop and runs the exit routine exactly once; the
// window goes before the session and locator it refers to.

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/results/player_locator.h"
#include "core/web/http_session.h"
#include "gui/app/main_window.h"
#include "gui/app/program.h"

namespace xyx {

class ExitRoutineTest : public QObject {
  Q_OBJECT

 private slots:
  void closingTheWindowRunsTheRoutineOnce();
};

void ExitRoutineTest::closingTheWindowRunsTheRoutineOnce() {
  QTemporaryDir config;
  PlayerLocator locator(config.filePath(QStringLiteral("registry.ini")).toStdString());
  QVERIFY(locator.Choose(LocalText("/home/u/QvodPlayer.exe")));
  QVERIFY(!locator.path().empty());
  QVERIFY(!locator.chosenFile().empty());
  auto session = std::make_unique<HttpSession>();
  std::weak_ptr<HttpRequest> request = session->GetRequestObject();
  QVERIFY(!request.expired());
  std::unique_ptr<QWidget> window = std::make_unique<MainWindow>(*session, locator);
  bool sessionAliveWhenWindowWent = false;
  bool locatorKeptWhenWindowWent = false;
  connect(window.get(), &QObject::destroyed, this, [&] {
    sessionAliveWhenWindowWent = session != nullptr && !request.expired();
    locatorKeptWhenWindowWent = !locator.path().empty();
  });
  ExitRoutine exitRoutine(window, session, locator);
  exitRoutine.Register(*QCoreApplication::instance());

  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  // Closed as the window system closes it: through the window's close event.
  QWidget* shown = window.get();
  QTimer::singleShot(0, shown, [shown] {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        shown->windowHandle());
  });
  QCOMPARE(QApplication::exec(), 0);

  QVERIFY(exitRoutine.hasRun());
  QVERIFY(!window);
  QVERIFY(sessionAliveWhenWindowWent);
  QVERIFY(locatorKeptWhenWindowWent);
  QVERIFY(locator.path().empty());
  QVERIFY(locator.chosenFile().empty());
  QVERIFY(!session);
  QVERIFY(request.expired());  // the request object went with the session

  // Asked again (the program asks once more after the loop): nothing is freed a second time.
  QVERIFY(locator.Choose(LocalText("kept")));
  exitRoutine.Run();
  QCOMPARE(locator.path().str(), std::string("kept"));
}

}  // namespace xyx

QTEST_MAIN(xyx::ExitRoutineTest)
#include "exit_routine_test.moc"
