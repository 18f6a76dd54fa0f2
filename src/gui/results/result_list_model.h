// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The rows of the result list: for each resource its name, size text, actor and address, an
// image index and the size in bytes. Rows go in whole and in batches; sorting happens inside the
// model, so that a view never has to copy or proxy the rows.
//
// A search's rows are kept compact, for lists of millions: the texts of all rows in one UTF-16
// store, each row a few numbers into it; the size text and the address are made from the
// record's fields when asked for. Rows given as texts keep all four texts.

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/results/row_filter.h"
#include "core/results/sort_keys.h"

namespace xyx {

struct RecordView;
struct ResourceRecord;

// One row as it goes into the list, its texts given whole.
struct ResultRow {
  std::array<QString, 4> texts;  // by Column: name, size text, actor, address
  int imageIndex = 0;
  std::int64_t value = 0;  // the size in bytes
};

class ResultListModel final : public QAbstractTableModel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ResultListModel)

 private:
  // A row: its texts lie one after another in the store from `start`. A record row holds name,
  // actor, hash and the size field as it came (none when it reads exactly as the value's
  // digits); a row of texts holds name, actor, address and size text. Text of bytes below 256
  // (hashes, sizes) is packed two bytes to a unit.
  struct StoredRow {
    std::int64_t value = 0;
    std::uint32_t start = 0;
    std::array<std::uint32_t, 4> lengths{};  // in characters; kPacked marks packed bytes
    std::int16_t image = 0;
    bool record = false;
    bool hidden = false;  // left out by the filter
  };
  static_assert(sizeof(StoredRow) == 32, "a million rows take 32 MB besides their texts");
  static constexpr std::uint32_t kPacked = 0x80000000u;
  static constexpr std::uint32_t kValueDigits = 0xFFFFFFFFu;  // a size field of the value's digits

 public:
  enum Column : int { Name, Size, Actor, Address, Sources, ColumnCount };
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

  // Appends one row and returns its index (-1 when it is not shown or the store is full).
  int AppendRow(const ResultRow& row);

  // A search's row: the record's name, actor, hash and size field are kept, its picture is
  // image 0 and its value the size. Added rows wait, unseen, until CommitRecords shows them
  // all with one notification.
  void AddRecord(const RecordView& record);
  void AddRecord(const ResourceRecord& record);
  std::size_t PendingRecords() const { return pending_.size(); }
  void CommitRecords();

  // A resource's address, as 128 bits: the same address, the same print; two addresses with
  // the same print are, for every list there can be, not to be had.
  struct Fingerprint {
    std::uint64_t a = 0, b = 0;
    bool operator==(const Fingerprint&) const = default;
  };
  // Of the address in local text, as "qvod://size|hash|name|".
  static Fingerprint FingerprintOf(std::string_view address);

  // Rows of records made ready away from the window's thread: their texts converted and packed
  // as the list keeps them, so that appending a batch is a copy. A batch for a list that merges
  // the rows of several services also holds each row's address print.
  class RecordBatch {
   public:
    RecordBatch() = default;
    explicit RecordBatch(bool withPrints) : withPrints_(withPrints) {}
    void Add(const RecordView& record);
    // Takes `later`'s rows after these.
    void Append(RecordBatch&& later);
    bool empty() const { return rows_.empty() && listed_.empty(); }
    // Rows, and rows listed already that this batch names.
    std::size_t size() const { return rows_.size() + listed_.size(); }

   private:
    friend class ResultListModel;
    bool withPrints_ = false;
    std::string address_;  // reused for each row's address
    std::u16string store_;
    std::vector<StoredRow> rows_;
    std::vector<Fingerprint> prints_;
    // Once merged: the numbers of the rows listed already whose address this batch had too.
    std::vector<std::uint32_t> listed_;
  };

  // One row per address for the batches of several sources, decided away from the window's
  // thread: a merged batch keeps only the rows whose address is new, numbered after every row
  // kept so far, and names the rows listed already that its source also has. The list takes
  // merged batches in the order they were merged, so its work is only appending. One caller at
  // a time.
  class RowMerger {
   public:
    // A batch without prints is left as it is.
    void Merge(RecordBatch& batch);
    // Forgets every address, memory included.
    void Clear();

   private:
    // The number of the row with `print`; a new address gets the next number.
    std::uint32_t NumberOf(const Fingerprint& print);
    // Open addressing on the print's first half, which is already evenly spread: no node to
    // allocate or free per address, 8 bytes a slot besides the 16 of each print.
    struct Slot {
      std::uint32_t tag = 0;     // more bits of the print, to pass over most others unread
      std::uint32_t number = 0;  // the row's number plus one; 0: empty
    };
    std::vector<Slot> slots_;          // a power of two of them, at most half taken
    std::vector<Fingerprint> prints_;  // by number
  };

  // The batch's rows wait, unseen, like added records, until CommitRecords. With several
  // sources, the batch came from `source` and was merged: its rows are new, and each row
  // listed already that it names has `source` among its sources.
  void AddBatch(RecordBatch&& batch, std::size_t source = 0);

  // The services a search's rows come from, by index; with more than one, rows are merged by
  // address and the "来源" column names each row's services. Empties the list.
  void SetSources(QStringList names);
  bool Merging() const { return sourceNames_.size() > 1; }
  // Every row `source` gave is withdrawn: rows no other source had go, the others lose it.
  void WithdrawSource(std::size_t source);

  // The addresses of the rows shown, in the order shown, as they stand now: a copy that may be
  // read on another thread while the list goes on changing.
  class AddressList {
   public:
    std::size_t size() const { return rows_.size(); }
    // Appends row `row`'s address.
    void Append(std::size_t row, std::u16string& out) const;

   private:
    friend class ResultListModel;
    std::u16string store_;
    std::vector<StoredRow> rows_;
  };
  AddressList Addresses() const;

  void Clear();

  // Shows only the rows that `filter` lets through, or every row without one; the views see
  // the list anew. Rows added later are filtered as they come, and a sort orders all rows, so
  // that the rows shown come out in order. Row numbers everywhere count the rows shown.
  void SetFilter(std::optional<RowFilter> filter);
  bool Filtered() const { return filter_.has_value(); }
  // Every row, shown or not.
  int TotalRows() const { return static_cast<int>(rows_.size()); }

  // Room for `rows` rows in all and `textUnits` UTF-16 units of their texts, so that a long
  // fill never stops to move everything it holds. Only room: what cannot be had is left out.
  void Reserve(std::size_t rows, std::size_t textUnits = 0);
  std::size_t StoreUnits() const { return store_.size(); }

  // Cell access; an index out of range reads as empty and writes nothing.
  QString CellText(int row, int column) const;
  void SetCellText(int row, int column, const QString& text);
  std::int64_t RowValue(int row) const;
  // The text of a cell as UTF-16 units: a view of the store for a name or an actor, else
  // written into `scratch`. Valid until the list or `scratch` changes.
  std::u16string_view CellUnits(int row, int column, std::u16string& scratch) const;

  // Reorders the rows by `column` with keys of `kind`: a stable ascending sort, and descending
  // exactly its reverse. Each row moves whole. The views see a layout change after which no
  // row is selected or current. False, with nothing changed, for an empty list or a column out
  // of range.
  bool SortByKeys(int column, Qt::SortOrder order, SortKeyKind kind);

  QString ColumnTitle(int column) const;
  void SetColumnTitle(int column, const QString& title);

 signals:
  // Rows that waited have joined the list, whether or not a filter shows any of them.
  void recordsCommitted();

 private:
  bool ValidCell(int row, int column) const;
  // A shown row.
  const StoredRow& At(int row) const;
  StoredRow& At(int row);
  std::u16string_view Units(const StoredRow& row, int column, std::u16string& scratch) const;
  bool Passes(const StoredRow& row);
  // The rows shown, after the filter or the order changed.
  void CollectShown();
  // A row's text `slot` in `store`.
  static std::u16string_view Slot(const StoredRow& row, int slot, std::u16string_view store);
  static void AppendSlotText(const StoredRow& row, int slot, std::u16string_view store,
                             std::u16string& out);
  static void AppendAddress(const StoredRow& row, std::u16string_view store, std::u16string& out);
  // Stores a row of texts; false when the store is full.
  bool StoreTexts(const std::array<QString, 4>& texts, int image, std::int64_t value,
                  StoredRow& out);
  // Appends local text to `store`, packed when every character is below 256; its length.
  static std::uint32_t StoreLocal(std::string_view local, std::u16string& store);
  // A record's row, its texts appended to `store`; false when the store would be full.
  static bool StoreRecord(const RecordView& record, std::u16string& store, StoredRow& out);
  SortKeys BuildKeys(int column, SortKeyKind kind) const;
  void Reorder(const std::vector<std::size_t>& order);

  // A row's sources, while merging, keyed by where its texts start in the store (which no
  // sort moves, and no two rows share): a bit for each of the first 64 sources, the others
  // listed beside.
  std::uint64_t* SourceBits(std::uint32_t start);
  const std::uint64_t* SourceBits(std::uint32_t start) const;
  void AddSource(std::uint32_t start, std::size_t source);
  bool HasSource(std::uint32_t start, std::size_t source) const;
  void AppendSourceNames(std::uint32_t start, std::u16string& out) const;

  std::vector<StoredRow> rows_;
  std::vector<StoredRow> pending_;
  QStringList sourceNames_;
  // In increasing order; a merged row's number is its place here.
  std::vector<std::uint32_t> sourceStarts_;
  std::vector<std::uint64_t> sourceBits_;  // beside them
  std::unordered_map<std::uint32_t, std::vector<std::uint16_t>> moreSources_;
  // Rows withdrawn with their last source, by start: another source may bring them back.
  std::unordered_map<std::uint32_t, StoredRow> withdrawn_;
  // The store could not take a merged batch: the rows' numbers no longer match, so the list
  // takes nothing more until it is emptied.
  bool full_ = false;
  std::optional<RowFilter> filter_;
  std::vector<std::uint32_t> shown_;  // with a filter: the rows shown, as indexes into rows_
  std::u16string store_;
  std::array<QString, ColumnCount> titles_;
  QList<QIcon> images_;
};

}  // namespace xyx
