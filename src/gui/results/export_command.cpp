// Exporting every address of the list to a text file.

#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include "core/platform/atomic_file.h"
#include "core/results/export.h"
#include "core/text/gb18030_table.h"
#include "gui/platform/common_file_dialog.h"
#include "gui/platform/event_slice.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/logging.h"
#include "gui/platform/message_box.h"
#include "gui/results/result_list_controller.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"

namespace xyx {

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;

}  // namespace

void ResultListController::ExportAddressList() {
  QWidget* owner = view_.window();
  if (!exportDialog_.Show(owner)) return;
  const QString fileName = exportDialog_.fileName();

  // Other handlers may run meanwhile and change the list; the count read here is the one
  // exported, and rows gone by then read as empty lines. The lines go to the file in pieces,
  // and the file replaces the target only when all of them are written.
  const int count = model_.rowCount();
  ReplacingFile file(QFile::encodeName(fileName).toStdString());
  Bytes piece;
  piece.reserve(kPieceBytes + 4096);
  std::u16string address;
  std::string local;
  EventSlice slice;
  for (int row = 0; row < count && file.Good(); ++row) {
    // The address in local text, as the list holds it, through buffers that are reused.
    local.clear();
    AppendUtf16AsGb18030(model_.CellUnits(row, ResultListModel::Address, address), local);
    AppendAddressLine(piece, local);
    if (piece.size() >= kPieceBytes) {
      file.Write(piece);
      piece.clear();
    }
    slice.Tick();
  }
  const bool written = file.Write(piece) && file.Commit();
  if (!written)
    qCWarning(lcExport).noquote() << "export failed:" << QString::fromStdString(file.Error());
  MessageBox::Show(owner, QMessageBox::NoIcon, QStringLiteral("信息："),
                   written ? QStringLiteral("导出成功！") : QStringLiteral("导出失败！"),
                   QMessageBox::Ok);
  emit exportFinished(written);
}

}  // namespace xyx
