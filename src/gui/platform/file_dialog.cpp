// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "core/platform/wine_prefix.h"
#include "gui/platform/local_text_qt.h"

namespace xyx {

// Settings for choosing the player program: an open dialog that only accepts an existing file. The
// initial directory is a Windows path, which Show resolves on this machine through
// LocalInitialDirectory.
FileDialogSettings PlayerProgramDialog() {
  FileDialogSettings player;
  player.mode = FileDialogSettings::Mode::Open;
  player.title = FileDialog::tr("指定快播主程序文件，用于双击播放快播资源");
  player.filter =
      //: Pairs of a description and its patterns, all separated by "|".
      FileDialog::tr("快播主程序(QvodPlayer.exe)|QvodPlayer.exe|程序文件|*.exe|全部文件|*.*");
  player.filterIndex = 0;
  player.initialDirectory = QStringLiteral("C:\\Program Files\\QvodPlayer");
  player.fileMustExist = true;
  return player;
}

QStringList ToQtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Parts are taken two at a time, a description and then its patterns, so a trailing lone
  // description is dropped. Example: "文本|*.txt;*.log" gives "文本 (*.txt *.log)". An empty filter
  // splits into one empty part, and the result is an empty list.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // A description that shows its pattern already ("文本文件(*.txt)") is taken as it is: the
    // dialog reads the pattern from its last parentheses.
    const QString shown = QLatin1Char('(') + patterns + QLatin1Char(')');
    // The description is trimmed only for the comparison; the untrimmed description is the one
    // kept.
    out.append(parts[i].trimmed().endsWith(shown) ? parts[i] : parts[i] + QLatin1Char(' ') + shown);
  }
  return out;
}

// Once PathInWinePrefix gives a mapping, only the mapped folder is tried, and the designed path
// itself is not. An empty or missing folder ends at the home directory.
QString LocalInitialDirectory(const QString& designed) {
  if (const auto mapped = PathInWinePrefix(ToLocal(designed))) {
    const QString inPrefix = QString::fromStdString(mapped->string());
    if (QFileInfo(inPrefix).isDir()) return QDir::cleanPath(inPrefix);
  } else if (!designed.isEmpty() && QFileInfo(designed).isDir()) {
    return designed;
  }
  return QDir::homePath();
}

FileDialog* FileDialog::instance() {
  static FileDialog dialog;
  return &dialog;
}

QString FileDialog::Show(QWidget* parent, const FileDialogSettings& settings) {
  // The settings are recorded before the hook check, so lastSettings also covers a dialog answered
  // in advance.
  last_ = settings;
  // A preset answer is used once and then cleared, so it answers only the next call; an empty one
  // reads as cancelled.
  if (next_) {
    QString answer = *next_;
    next_.reset();
    return answer;
  }
  QFileDialog dialog(parent, settings.title, LocalInitialDirectory(settings.initialDirectory));
  const bool save = settings.mode == FileDialogSettings::Mode::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An open dialog whose file must exist only accepts existing files in existing folders.
  dialog.setFileMode(!save && settings.fileMustExist ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  // Overwrite confirmation is off unless it is asked for, and confirmOverwrite is false by
  // default.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.confirmOverwrite);
  const QStringList filters = ToQtNameFilters(settings.filter);
  dialog.setNameFilters(filters);
  // An index out of range, negative or past a dropped trailing description leaves Qt's own first
  // selection.
  if (settings.filterIndex >= 0 && settings.filterIndex < filters.size()) {
    dialog.selectNameFilter(filters[settings.filterIndex]);
  }
  if (!settings.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(settings.defaultSuffix);
  // Anything but acceptance returns the same empty text as a cancel.
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

void FileDialog::setNextFileName(const QString& fileName) {
  next_ = fileName;
}

void FileDialog::resetHooks() {
  next_.reset();
  last_.reset();
}

}  // namespace xyx
