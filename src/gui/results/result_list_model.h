#pragma once
// The rows of the result list: for each resource its name, size text, actor and address, an
// image index and the size in bytes. Rows go in whole and in batches; sorting happens inside the
// model, so that a view never has to copy or proxy the rows.

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/results/sort_keys.h"

namespace xyx {

// One row as it goes into the list.
struct ResultRow {
  std::array<QString, 4> texts;  // by Column: name, size text, actor, address
  int imageIndex = 0;
  std::int64_t value = 0;  // the size in bytes
};

class ResultListModel final : public QAbstractTableModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ResultListModel)

 public:
  enum Column : int { Name, Size, Actor, Address, ColumnCount };
  // The row's size in bytes, as a 64-bit integer.
  static constexpr int SizeBytesRole = Qt::UserRole;

  explicit ResultListModel(QObject* parent = nullptr);
  ~ResultListModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                     int role = Qt::EditRole) override;
  // Sorts by the size in bytes for the size column and by the text (pinyin order) for the
  // others; see SortByKeys.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // The pictures that a row's image index refers to.
  void SetImages(QList<QIcon> images);

  // Appends one row and returns its index.
  int AppendRow(ResultRow row);
  // Appends many rows with one notification to the views.
  void AppendRows(std::vector<ResultRow> rows);
  void Clear();
  // Room for `rows` rows in all, so that a long fill never stops to move every row it holds.
  void Reserve(std::size_t rows);

  // Cell access; an index out of range reads as empty and writes nothing.
  QString CellText(int row, int column) const;
  void SetCellText(int row, int column, const QString& text);
  std::int64_t RowValue(int row) const;

  // Reorders the rows by `column` with keys of `kind`: a stable ascending sort, and descending
  // exactly its reverse. Each row moves whole. The views see a layout change after which no
  // row is selected or current. False, with nothing changed, for an empty list or a column out
  // of range.
  bool SortByKeys(int column, Qt::SortOrder order, SortKeyKind kind);

  QString ColumnTitle(int column) const;
  void SetColumnTitle(int column, const QString& title);

 private:
  bool ValidCell(int row, int column) const;
  SortKeys BuildKeys(int column, SortKeyKind kind) const;
  void Reorder(const std::vector<std::size_t>& order);

  std::vector<ResultRow> rows_;
  std::array<QString, ColumnCount> titles_;
  QList<QIcon> images_;
};

}  // namespace xyx
