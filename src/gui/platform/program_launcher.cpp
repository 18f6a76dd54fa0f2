#include "gui/platform/program_launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "core/results/playback.h"

namespace xyx {

bool DetachedLauncher::RunProgram(const QString& program, const QString& parameter) {
  const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
  // A program found relative to the working directory starts by its absolute path; a bare name
  // would otherwise be looked up on the PATH instead.
  const QFileInfo file(program);
  const QString path = file.exists() ? file.absoluteFilePath() : program;
  const ProgramCommand command =
      PlayerCommand(path.toStdString(), parameter.toStdString(), wine.toStdString());
  QStringList arguments;
  for (const std::string& argument : command.arguments)
    arguments << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(command.program), arguments);
}

}  // namespace xyx
