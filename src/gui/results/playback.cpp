// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Playing a row in the external player, and choosing that player.

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include "core/platform/temp_file.h"
#include "core/results/playback.h"
#include "core/results/player_locator.h"
#include "gui/platform/common_file_dialog.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/logging.h"
#include "gui/platform/message_box.h"
#include "gui/platform/program_launcher.h"
#include "gui/platform/status_line.h"
#include "gui/results/result_list_controller.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"

namespace xyx {

void ResultListController::ReadPlayerPath() {
  locator_.ReadStoredPath();
}

void ResultListController::ListDoubleClicked() {
  const int row = view_.CurrentRow();
  if (row < 0) return;
  PlayResource(ToLocal(model_.CellText(row, ResultListModel::Address)));
}

namespace {

// Why a file could not be made, for the status line.
QString FileErrorText(int error) {
  switch (error) {
    case ENOENT:
      return ResultListController::tr("临时目录不存在");
    case EACCES:
    case EPERM:
      return ResultListController::tr("没有写入临时目录的权限");
    case ENOSPC:
    case EDQUOT:
      return ResultListController::tr("磁盘空间不足");
    case EROFS:
      return ResultListController::tr("临时目录只读");
    case EEXIST:
      return ResultListController::tr("临时文件名都已被占用");
    default:
      return QString::fromLocal8Bit(std::strerror(error));
  }
}

}  // namespace

void ResultListController::PlayResource(const LocalText& address) {
  if (const std::optional<LocalText> player = locator_.Locate()) {
    // The player is started only on the playlist just made here: any other file of that name
    // would be somebody else's.
    const std::filesystem::path directory = TemporaryDirectory();
    const TemporaryFile playlist =
        CreateTemporaryFile(directory, kPlaylistSuffix, PlaylistContent(address).view());
    if (!playlist.written) {
      const QString reason = FileErrorText(playlist.error);
      qCWarning(lcPlayback).noquote()
          << "the playlist could not be written in" << QFile::decodeName(directory.c_str()) << "-"
          << QString::fromLocal8Bit(std::strerror(playlist.error));
      status_.SetStatusText(
          tr("无法写入播放列表：%1（%2）").arg(reason, QFile::decodeName(directory.c_str())));
      return;
    }
    status_.SetStatusText(tr("已双击启动快播，正在播放影片！"));
    const QString program = FromUtf8(LocalToUtf8(*player));
    if (!launcher_.RunProgram(program, QFile::decodeName(playlist.path.c_str()))) {
      qCWarning(lcPlayback) << "the player could not be started:" << program;
    }
    emit playerStarted(program);
    return;
  }
  qCWarning(lcPlayback) << "no player: neither the stored path nor the default place exists";
  // A box without owner, modal for the whole program.
  MessageBox::Show(nullptr, QMessageBox::Information, tr("程序找不到快播在哪里"),
                   tr("由于程序无法自动找到快播，要想双击播放，请先手动指定快播主程序！\r\n\r\n"
                      "如果你尚未安装快播，请先安装快播，然后指定快播主程序(QvodPlayer.exe)"),
                   QMessageBox::Ok);
  // This double-click plays nothing; the next one uses the player chosen now.
  ChoosePlayer();
}

void ResultListController::ChoosePlayer() {
  if (!playerDialog_.Show(view_.window())) return;
  if (!locator_.Choose(ToLocal(playerDialog_.fileName()))) {
    qCWarning(lcSettings) << "the chosen player could not be stored; it holds for this run";
  }
}

}  // namespace xyx
