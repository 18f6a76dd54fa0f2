// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Exporting every address of the list to a text file.

#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include "core/platform/atomic_file.h"
#include "core/results/export.h"
#include "core/text/gb18030_table.h"
#include "gui/platform/common_file_dialog.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/logging.h"
#include "gui/platform/message_box.h"
#include "gui/platform/status_line.h"
#include "gui/results/result_list_controller.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"

namespace xyx {

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;
// An export that takes longer than this shows how far it has got.
constexpr int kQuietMs = 500;
constexpr int kProgressEveryMs = 200;

}  // namespace

void ResultListController::ExportAddressList() {
  QWidget* owner = view_.window();
  if (exporting_) {
    status_.ShowTemporary(tr("正在导出资源列表，请稍候"));
    return;
  }
  if (!exportDialog_.Show(owner)) return;
  const QString fileName = exportDialog_.fileName();

  // The rows as they stand now are exported, in the order shown, while the list goes on
  // changing; the file replaces the target only when all of them are written.
  exporting_ = true;
  exportDone_ = 0;
  exportClock_.start();
  progressTimer_.start(kProgressEveryMs);
  if (exportThread_.joinable()) exportThread_.join();
  exportThread_ = std::thread(
      [this, list = model_.Addresses(), target = QFile::encodeName(fileName).toStdString()] {
        ReplacingFile file(target);
        std::string piece;
        piece.reserve(kPieceBytes + 4096);
        std::u16string address;
        std::string local;
        for (std::size_t row = 0; row < list.size() && file.Good(); ++row) {
          // The address in local text, through buffers that are reused.
          address.clear();
          list.Append(row, address);
          local.clear();
          AppendUtf16AsGb18030(address, local);
          AppendAddressLine(piece, LocalView(local));
          if (piece.size() >= kPieceBytes) {
            file.Write(piece);
            piece.clear();
            exportDone_ = (row + 1) * 100 / list.size();
          }
        }
        const bool written = file.Write(piece) && file.Commit();
        QMetaObject::invokeMethod(
            this, [this, written, error = file.Error()] { ExportEnded(written, error); },
            Qt::QueuedConnection);
      });
}

void ResultListController::ShowExportProgress() {
  if (exportClock_.elapsed() < kQuietMs) return;
  status_.ShowTemporary(tr("正在导出资源列表… %1%").arg(exportDone_.load()));
}

void ResultListController::ExportEnded(bool written, const std::string& error) {
  exportThread_.join();
  progressTimer_.stop();
  exporting_ = false;
  status_.ClearTemporary();
  if (!written) qCWarning(lcExport).noquote() << "export failed:" << QString::fromStdString(error);
  MessageBox::Show(view_.window(), QMessageBox::NoIcon, tr("信息："),
                   written ? tr("导出成功！") : tr("导出失败！"), QMessageBox::Ok);
  emit exportFinished(written);
}

}  // namespace xyx
