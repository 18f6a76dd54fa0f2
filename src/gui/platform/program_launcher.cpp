// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/program_launcher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

#include "core/results/playback.h"
#include "gui/platform/logging.h"

namespace xyx {

namespace {

// winepath starts Wine's server when none runs; past this the playlist goes by the Z: drive.
constexpr int kWinepathMs = 5000;
// A path, and perhaps a complaint or two from Wine: nothing longer is read.
constexpr qint64 kWinepathAnswerBytes = 64 * 1024;

bool Start(const ProgramCommand& command) {
  QStringList arguments;
  for (const std::string& argument : command.arguments)
    arguments << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(command.program), arguments);
}

}  // namespace

bool DetachedLauncher::RunProgram(const QString& program, const QString& parameter) {
  const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
  const std::string path = program.toStdString();
  if (!RunsThroughWine(path, wine.toStdString())) {
    return Start(PlayerCommand(path, parameter.toStdString(), {}));
  }

  // A Windows program opens the playlist by its Windows path, which winepath knows; the
  // window does not wait for it.
  const QString winepath = QStandardPaths::findExecutable(QStringLiteral("winepath"));
  if (winepath.isEmpty()) {
    return Start(PlayerCommand(path, parameter.toStdString(), wine.toStdString()));
  }
  auto* ask = new QProcess();
  ask->setProcessChannelMode(QProcess::SeparateChannels);
  ask->setStandardErrorFile(QProcess::nullDevice());
  auto started = std::make_shared<bool>(false);
  const auto startPlayer = [ask, started, path, wine, parameter] {
    if (*started) return;
    *started = true;
    const QByteArray answer =
        ask->state() == QProcess::NotRunning ? ask->read(kWinepathAnswerBytes) : QByteArray();
    if (!Start(PlayerCommand(path, parameter.toStdString(), wine.toStdString(),
                             answer.toStdString()))) {
      qCWarning(lcPlayback) << "wine could not be started:" << wine;
    }
    ask->deleteLater();
  };
  QObject::connect(ask, &QProcess::finished, ask, startPlayer);
  QObject::connect(ask, &QProcess::errorOccurred, ask, [ask, startPlayer](QProcess::ProcessError) {
    if (ask->state() == QProcess::NotRunning) startPlayer();
  });
  QTimer::singleShot(kWinepathMs, ask, [ask, startPlayer] {
    ask->kill();
    startPlayer();
  });
  ask->start(winepath, {QStringLiteral("-w"), parameter});
  return true;
}

}  // namespace xyx
