// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/results/result_list_model.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <new>
#include <utility>

#include "core/search/result_text.h"
#include "core/search/size_text.h"
#include "core/text/gb18030_table.h"
#include "gui/platform/local_text_qt.h"

namespace xyx {

namespace {

// Slots of a row's texts.
constexpr int kNameSlot = 0;
constexpr int kActorSlot = 1;
constexpr int kThirdSlot = 2;   // record: the hash; texts: the address
constexpr int kFourthSlot = 3;  // record: the size field; texts: the size text

// The decimal digits of a value, as the size field of nearly every record reads.
std::string_view Digits(std::int64_t value, char (&buffer)[24]) {
  // The buffer holds any 64-bit value in decimal, at most 20 characters with the sign, so the
  // conversion cannot run short and its error is not read.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

}  // namespace

ResultListModel::ResultListModel(QObject* parent) : QAbstractTableModel(parent) {}

ResultListModel::~ResultListModel() = default;

// With a filter set, only the shown rows count; shown_ holds indexes into rows_ in their stored
// order.
int ResultListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(filter_ ? shown_.size() : rows_.size());
}

// Maps a view row to its stored row through shown_ while a filter is on; the row must lie below
// rowCount().
const ResultListModel::StoredRow& ResultListModel::At(int row) const {
  const auto at = static_cast<std::size_t>(row);
  return rows_[filter_ ? shown_[at] : at];
}

ResultListModel::StoredRow& ResultListModel::At(int row) {
  const auto at = static_cast<std::size_t>(row);
  return rows_[filter_ ? shown_[at] : at];
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

// A row's texts lie back to back in the store from its start, so a slot's offset is the sum of the
// units of the slots before it. A kValueDigits slot takes no units, and a packed slot holds two
// bytes per unit, so a 5-byte packed length takes (5 + 1) / 2 = 3 units.
std::u16string_view ResultListModel::Slot(const StoredRow& row, int slot,
                                          std::u16string_view store) {
  std::size_t at = row.start;
  std::size_t units = 0;
  for (int s = 0; s <= slot; ++s) {
    at += units;
    const std::uint32_t length = row.lengths[static_cast<std::size_t>(s)];
    if (length == kValueDigits) {
      units = 0;
    } else if (length & kPacked) {
      units = ((length & ~kPacked) + 1) / 2;
    } else {
      units = length;
    }
  }
  return store.substr(at, units);
}

// Gives a slot back as text: the value's digits for kValueDigits, the units as stored for a plain
// slot, or one unit per byte, low byte first, for a packed one.
void ResultListModel::AppendSlotText(const StoredRow& row, int slot, std::u16string_view store,
                                     std::u16string& out) {
  const std::uint32_t length = row.lengths[static_cast<std::size_t>(slot)];
  if (length == kValueDigits) {
    char buffer[24];
    for (const char c : Digits(row.value, buffer)) out.push_back(static_cast<char16_t>(c));
    return;
  }
  const std::u16string_view units = Slot(row, slot, store);
  if (!(length & kPacked)) {
    out.append(units);
    return;
  }
  const std::uint32_t bytes = length & ~kPacked;
  // The loop runs over the byte count, not the unit count, so the empty high half of an odd last
  // unit is never appended.
  for (std::uint32_t i = 0; i < bytes; ++i) {
    const char16_t pair = units[i / 2];
    out.push_back(static_cast<char16_t>(i % 2 == 0 ? pair & 0xFF : pair >> 8));
  }
}

void ResultListModel::AppendAddress(const StoredRow& row, std::u16string_view store,
                                    std::u16string& out) {
  // Rows stored as texts hold the address itself in the third slot; a record rebuilds it from its
  // name, hash and size slots.
  if (!row.record) {
    out.append(Slot(row, kThirdSlot, store));
    return;
  }
  // The fields as they came.
  AppendQvodAddressOf(out, [&](std::u16string& to, QvodField field) {
    if (field == QvodField::kSize) {
      AppendSlotText(row, kFourthSlot, store, to);
    } else if (field == QvodField::kHash) {
      AppendSlotText(row, kThirdSlot, store, to);
    } else {
      to.append(Slot(row, kNameSlot, store));
    }
  });
}

// The view may point into the store or into scratch, so it holds only until either changes; an
// invalid cell gives an empty view.
std::u16string_view ResultListModel::CellUnits(int row, int column, std::u16string& scratch) const {
  if (!ValidCell(row, column)) return {};
  return Units(At(row), column, scratch);
}

// Name and actor come straight from the store; the sources, the size and the address are built in
// scratch, so the returned view depends on it.
std::u16string_view ResultListModel::Units(const StoredRow& stored, int column,
                                           std::u16string& scratch) const {
  switch (column) {
    case Name:
      return Slot(stored, kNameSlot, store_);
    case Actor:
      return Slot(stored, kActorSlot, store_);
    case Sources:
      scratch.clear();
      AppendSourceNames(stored.start, scratch);
      return scratch;
    case Size:
      scratch.clear();
      // A record shows its size as SizeText of its byte value, each char widened to one unit; a
      // text row shows the size text it was given.
      if (stored.record) {
        for (const char c : SizeText(static_cast<double>(stored.value)))
          scratch.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
      } else {
        scratch.append(Slot(stored, kFourthSlot, store_));
      }
      return scratch;
    // Any other valid column is the address, built afresh each call.
    default:
      scratch.clear();
      AppendAddress(stored, store_, scratch);
      return scratch;
  }
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !ValidCell(index.row(), index.column())) return {};
  const StoredRow& row = At(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return CellText(index.row(), index.column());
    case Qt::DecorationRole:
      // Only the name cell has an icon, and only when the row's image index falls inside images_;
      // a negative index means none.
      if (index.column() == Name && row.image >= 0 && row.image < images_.size()) {
        return images_[row.image];
      }
      return {};
    case SizeBytesRole:
      return QVariant::fromValue<qint64>(row.value);
    default:
      return {};
  }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
  if (role == Qt::DisplayRole) return titles_[static_cast<std::size_t>(section)];
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  }
  return {};
}

bool ResultListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                    int role) {
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return false;
  // Only the display and edit roles set a title, and either one is the title the display role
  // returns.
  if (role != Qt::EditRole && role != Qt::DisplayRole) return false;
  titles_[static_cast<std::size_t>(section)] = value.toString();
  emit headerDataChanged(orientation, section, section);
  return true;
}

void ResultListModel::SetImages(QList<QIcon> images) {
  images_ = std::move(images);
  if (!rows_.empty()) {
    // Only column 0 is reported changed, as only the name cell shows an icon.
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
  }
}

// Stores four texts after the end of the store in slot order, each as plain units, so none is
// packed and none uses kValueDigits. It fails without touching the store when the store would
// reach kPacked units, the bit that marks a packed length.
bool ResultListModel::StoreTexts(const std::array<QString, 4>& texts, int image, std::int64_t value,
                                 StoredRow& out) {
  std::size_t units = 0;
  for (const QString& text : texts) units += static_cast<std::size_t>(text.size());
  // Offsets are 32 bits: far more text than a reply can carry.
  if (store_.size() + units >= kPacked) return false;
  out = StoredRow{};
  out.value = value;
  out.start = static_cast<std::uint32_t>(store_.size());
  out.image = static_cast<std::int16_t>(image);
  // In slot order: name, actor, address, size text.
  const QString* bySlot[] = {&texts[Name], &texts[Actor], &texts[Address], &texts[Size]};
  for (std::size_t s = 0; s < 4; ++s) {
    store_.append(Utf16View(*bySlot[s]));
    out.lengths[s] = static_cast<std::uint32_t>(bySlot[s]->size());
  }
  return true;
}

int ResultListModel::AppendRow(const ResultRow& row) {
  const int at = rowCount();
  StoredRow stored;
  if (!StoreTexts(row.texts, row.imageIndex, row.value, stored)) return -1;
  pending_.push_back(stored);
  // Committing at once lists this row, and any row still pending, right away; the return is -1
  // when the texts could not be stored or the commit shows no new row, such as when the filter
  // hides it.
  CommitRecords();
  return rowCount() > at ? at : -1;
}

// Stores a local-encoded field in as few units as it can: pure ASCII, or GB18030 text whose every
// decoded unit is at most 0xFF, is packed two bytes per unit and its length gets kPacked; anything
// else is stored decoded and plain. Example: "abc" becomes the units 0x6261 and 0x0063 with the
// length 3 | kPacked.
std::uint32_t ResultListModel::StoreLocal(std::string_view local, std::u16string& store) {
  bool ascii = true;
  for (const char c : local) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  std::u16string decoded;
  if (!ascii) {
    AppendGb18030AsUtf16(local, decoded);
    for (const char16_t u : decoded) {
      if (u > 0xFF) {
        store.append(decoded);
        return static_cast<std::uint32_t>(decoded.size());
      }
    }
  }
  const std::size_t count = ascii ? local.size() : decoded.size();
  const auto byteAt = [&](std::size_t i) -> char16_t {
    return ascii ? static_cast<char16_t>(static_cast<unsigned char>(local[i])) : decoded[i];
  };
  // An odd count leaves the last unit's high byte zero; the length, not the units, tells
  // AppendSlotText where the bytes end.
  for (std::size_t i = 0; i < count; i += 2) {
    const char16_t high = i + 1 < count ? byteAt(i + 1) : 0;
    store.push_back(static_cast<char16_t>(byteAt(i) | (high << 8)));
  }
  return static_cast<std::uint32_t>(count) | kPacked;
}

void ResultListModel::AddRecord(const ResourceRecord& record) {
  AddRecord(record.View());
}

bool ResultListModel::StoreRecord(const RecordView& record, std::u16string& store, StoredRow& row) {
  // Offsets are 32 bits; a reply within the body cap fills only a part of that.
  if (store.size() + 2 * (record.name.size() + record.actor.size() + record.hash.size() +
                          record.size.size()) >=
      kPacked) {
    return false;
  }
  row = StoredRow{};
  row.value = record.SizeValue();
  row.start = static_cast<std::uint32_t>(store.size());
  row.record = true;
  std::size_t before = store.size();
  AppendGb18030AsUtf16(record.name.view(), store);
  row.lengths[kNameSlot] = static_cast<std::uint32_t>(store.size() - before);
  before = store.size();
  AppendGb18030AsUtf16(record.actor.view(), store);
  row.lengths[kActorSlot] = static_cast<std::uint32_t>(store.size() - before);
  // The hash always goes through StoreLocal, packed when it can be.
  row.lengths[kThirdSlot] = StoreLocal(record.hash.view(), store);
  char buffer[24];
  // A size field that reads exactly as its value's decimal digits takes no units and is rebuilt
  // from the value; any other form is kept as given.
  row.lengths[kFourthSlot] = record.size == Digits(row.value, buffer)
                                 ? kValueDigits
                                 : StoreLocal(record.size.view(), store);
  return true;
}

void ResultListModel::AddRecord(const RecordView& record) {
  StoredRow row;
  // The record waits in pending_ until CommitRecords lists it; a record that would overflow the
  // store is dropped without a word.
  if (!StoreRecord(record, store_, row)) return;
  pending_.push_back(row);
}

// A batch keeps its own store, with row starts counted from zero within it; AddBatch later shifts
// them onto the model's store. With prints, each row also gets the fingerprint of its full address
// for the merger.
void ResultListModel::RecordBatch::Add(const RecordView& record) {
  StoredRow row;
  if (!StoreRecord(record, store_, row)) return;
  rows_.push_back(row);
  if (withPrints_) {
    // A row without any text still needs a place of its own: its start keys its sources.
    if (store_.size() == row.start) store_.push_back(u'\0');
    address_.clear();
    AppendQvodAddress(record, address_);
    prints_.push_back(FingerprintOf(address_));
  }
}

ResultListModel::Fingerprint ResultListModel::FingerprintOf(std::string_view address) {
  // Two independent 64-bit hashes of the bytes: the library's, and FNV-1a.
  Fingerprint print;
  print.a = std::hash<std::string_view>{}(address);
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char byte : address) {
    h = (h ^ static_cast<unsigned char>(byte)) * 0x100000001b3ull;
  }
  print.b = h;
  return print;
}

void ResultListModel::SetSources(QStringList names) {
  // A new set of source names begins a new list: every row and every source mark goes.
  Clear();
  sourceNames_ = std::move(names);
}

// Starts are pushed in store order, and an edited row's texts always land after all earlier ones,
// so sourceStarts_ stays sorted and a binary search finds the row's bit word; a start without one
// gives null.
std::uint64_t* ResultListModel::SourceBits(std::uint32_t start) {
  const auto at = std::lower_bound(sourceStarts_.begin(), sourceStarts_.end(), start);
  if (at == sourceStarts_.end() || *at != start) return nullptr;
  return &sourceBits_[static_cast<std::size_t>(at - sourceStarts_.begin())];
}

const std::uint64_t* ResultListModel::SourceBits(std::uint32_t start) const {
  return const_cast<ResultListModel*>(this)->SourceBits(start);
}

void ResultListModel::AddSource(std::uint32_t start, std::size_t source) {
  // The first 64 sources are bits of the row's word; later ones go in a list kept per start, each
  // source at most once.
  if (source < 64) {
    if (std::uint64_t* bits = SourceBits(start)) *bits |= std::uint64_t{1} << source;
    return;
  }
  std::vector<std::uint16_t>& more = moreSources_[start];
  if (std::find(more.begin(), more.end(), source) == more.end()) {
    more.push_back(static_cast<std::uint16_t>(source));
  }
}

bool ResultListModel::HasSource(std::uint32_t start, std::size_t source) const {
  if (source < 64) {
    const std::uint64_t* bits = SourceBits(start);
    return bits != nullptr && ((*bits >> source) & 1);
  }
  const auto more = moreSources_.find(start);
  return more != moreSources_.end() &&
         std::find(more->second.begin(), more->second.end(), source) != more->second.end();
}

void ResultListModel::AppendSourceNames(std::uint32_t start, std::u16string& out) const {
  // Empty unless merging; the names follow the source order, separated by commas.
  if (!Merging()) return;
  bool first = true;
  for (qsizetype source = 0; source < sourceNames_.size(); ++source) {
    if (!HasSource(start, static_cast<std::size_t>(source))) continue;
    if (!first) out.append(u", ");
    first = false;
    out.append(Utf16View(sourceNames_[source]));
  }
}

void ResultListModel::WithdrawSource(std::size_t source) {
  // Without merging, withdrawing any source empties the whole list.
  if (!Merging()) {
    Clear();
    return;
  }
  // Clears the source's mark on a row and keeps the row while any source still marks it; a row
  // left with none is parked in withdrawn_ under its start.
  const auto keep = [&](const StoredRow& row) {
    std::uint64_t* bits = SourceBits(row.start);
    if (bits && source < 64) {
      *bits &= ~(std::uint64_t{1} << source);
    } else if (auto more = moreSources_.find(row.start); more != moreSources_.end()) {
      std::erase(more->second, static_cast<std::uint16_t>(source));
      if (more->second.empty()) moreSources_.erase(more);
    }
    if ((bits && *bits != 0) || moreSources_.count(row.start) > 0) return true;
    // Its address may come again, from any source: the row keeps its number.
    withdrawn_.emplace(row.start, row);
    return false;
  };
  // Rows can leave from anywhere, so the view is reset; shown_ is rebuilt from the hidden flags
  // the kept rows still carry.
  beginResetModel();
  std::erase_if(rows_, [&](StoredRow& row) { return !keep(row); });
  std::erase_if(pending_, [&](StoredRow& row) { return !keep(row); });
  CollectShown();
  endResetModel();
  emit recordsCommitted();
}

// Joins a later batch onto this one, shifting its starts by this store's length; an empty batch
// simply takes the later one, and a join that would reach kPacked units drops the later batch.
void ResultListModel::RecordBatch::Append(RecordBatch&& later) {
  if (empty()) {
    *this = std::move(later);
    return;
  }
  const auto offset = static_cast<std::uint32_t>(store_.size());
  if (store_.size() + later.store_.size() >= kPacked) return;
  store_.append(later.store_);
  for (StoredRow& row : later.rows_) row.start += offset;
  rows_.insert(rows_.end(), later.rows_.begin(), later.rows_.end());
  prints_.insert(prints_.end(), later.prints_.begin(), later.prints_.end());
  listed_.insert(listed_.end(), later.listed_.begin(), later.listed_.end());
}

// Numbers each row's fingerprint across every batch seen so far: a row already numbered is dropped
// and its number goes to listed_, while a new row keeps its texts, moved down over those of
// dropped rows. Example: rows at 0, 5 and 9 with the second known leaves the third's units copied
// to 5.
void ResultListModel::RowMerger::Merge(RecordBatch& batch) {
  // A batch without exactly one print per row is left untouched.
  if (batch.prints_.size() != batch.rows_.size()) return;
  // In place: every row of a batch with prints has a text unit at least (see Add), so the rows
  // kept never need more room than they had.
  std::u16string& store = batch.store_;
  std::size_t kept = 0;
  std::size_t taken = 0;
  for (std::size_t i = 0; i < batch.rows_.size(); ++i) {
    const std::size_t known = prints_.size();
    const std::uint32_t number = NumberOf(batch.prints_[i]);
    if (number < known) {
      batch.listed_.push_back(number);
      continue;
    }
    StoredRow row = batch.rows_[i];
    // rows_[i + 1] still holds its old start, since kept never passes i, so the extent is read
    // before any move could change it.
    const std::size_t end = i + 1 < batch.rows_.size() ? batch.rows_[i + 1].start : store.size();
    if (taken != row.start) {
      std::copy(store.begin() + row.start, store.begin() + static_cast<std::ptrdiff_t>(end),
                store.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    const std::size_t length = end - row.start;
    row.start = static_cast<std::uint32_t>(taken);
    taken += length;
    batch.rows_[kept++] = row;
  }
  batch.rows_.resize(kept);
  store.resize(taken);
  // With its prints released, a merged batch fails the check above, so merging it again does
  // nothing.
  std::vector<Fingerprint>().swap(batch.prints_);
}

// An open-addressing table with linear probing over a power-of-two slots_, kept at most half full:
// before an insert would pass half, it doubles, from at least 1024, and re-inserts every entry. A
// slot's number is one more than its index in prints_, so zero marks an empty slot, and the top 32
// bits of a serve as a tag that spares most full comparisons.
std::uint32_t ResultListModel::RowMerger::NumberOf(const Fingerprint& print) {
  const auto tagOf = [](const Fingerprint& p) { return static_cast<std::uint32_t>(p.a >> 32); };
  if (2 * (prints_.size() + 1) > slots_.size()) {
    std::vector<Slot> old(std::max<std::size_t>(1024, 2 * slots_.size()));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.number == 0) continue;
      std::size_t at = prints_[slot.number - 1].a & mask;
      while (slots_[at].number != 0) at = (at + 1) & mask;
      slots_[at] = slot;
    }
  }
  const std::size_t mask = slots_.size() - 1;
  const std::uint32_t tag = tagOf(print);
  for (std::size_t at = print.a & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.number == 0) {
      prints_.push_back(print);
      slot = Slot{tag, static_cast<std::uint32_t>(prints_.size())};
      return slot.number - 1;
    }
    if (slot.tag == tag && prints_[slot.number - 1] == print) return slot.number - 1;
  }
}

void ResultListModel::RowMerger::Clear() {
  std::vector<Slot>().swap(slots_);
  std::vector<Fingerprint>().swap(prints_);
}

void ResultListModel::AddBatch(RecordBatch&& batch, std::size_t source) {
  // Once a batch would overflow the store, full_ turns away every later batch while merging;
  // without merging each batch is tried on its own.
  if (batch.empty() || (full_ && Merging())) return;
  if (store_.size() + batch.store_.size() >= kPacked) {
    full_ = true;
    return;
  }
  const auto offset = static_cast<std::uint32_t>(store_.size());
  store_.append(batch.store_);
  for (StoredRow& row : batch.rows_) row.start += offset;
  // New rows only wait in pending_; CommitRecords lists them.
  pending_.insert(pending_.end(), batch.rows_.begin(), batch.rows_.end());
  if (!Merging()) return;
  // The merge numbered the new rows after the rows listed so far, in this order.
  // A row's number is its place among the sources, so no search for it by its start.
  const std::uint64_t bit = source < 64 ? std::uint64_t{1} << source : 0;
  for (const StoredRow& row : batch.rows_) {
    sourceStarts_.push_back(row.start);
    sourceBits_.push_back(bit);
    if (bit == 0) AddSource(row.start, source);
  }
  for (const std::uint32_t number : batch.listed_) {
    // A number with no place in the source tables is skipped.
    if (number >= sourceStarts_.size()) continue;
    const std::uint32_t start = sourceStarts_[number];
    if (bit != 0) {
      sourceBits_[number] |= bit;
    } else {
      AddSource(start, source);
    }
    if (withdrawn_.empty()) continue;
    // A row whose every source was withdrawn is back.
    if (auto row = withdrawn_.find(start); row != withdrawn_.end()) {
      pending_.push_back(row->second);
      withdrawn_.erase(row);
    }
  }
  // Earlier rows may have gained a source, so the Sources column of every shown row is reported
  // changed.
  if (!batch.listed_.empty() && !rows_.empty()) {
    emit dataChanged(index(0, Sources), index(rowCount() - 1, Sources), {Qt::DisplayRole});
  }
}

// Under a filter, each pending row's hidden flag is set here and only the shown ones are
// announced, as one block at the end of the view; hidden rows are stored all the same, so a later
// filter can show them.
void ResultListModel::CommitRecords() {
  if (pending_.empty()) return;
  std::size_t shown = pending_.size();
  if (filter_) {
    shown = 0;
    for (StoredRow& row : pending_) {
      row.hidden = !Passes(row);
      if (!row.hidden) ++shown;
    }
  }
  const int first = rowCount();
  if (shown > 0) beginInsertRows(QModelIndex(), first, first + static_cast<int>(shown) - 1);
  for (const StoredRow& row : pending_) {
    if (filter_ && !row.hidden) shown_.push_back(static_cast<std::uint32_t>(rows_.size()));
    rows_.push_back(row);
  }
  if (shown > 0) endInsertRows();
  pending_.clear();
  emit recordsCommitted();
}

bool ResultListModel::Passes(const StoredRow& row) {
  if (!filter_ || filter_->PassesAll()) return true;
  // Name and actor share one scratch safely: Units returns both as views into the store, never
  // into scratch.
  std::u16string scratch;
  return filter_->Passes(Units(row, Name, scratch), Units(row, Actor, scratch), row.value);
}

void ResultListModel::CollectShown() {
  shown_.clear();
  if (!filter_) return;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].hidden) shown_.push_back(static_cast<std::uint32_t>(i));
  }
}

// Every row is tested anew under a reset; without a filter, shown_ gives its memory back and
// rowCount counts rows_ again.
void ResultListModel::SetFilter(std::optional<RowFilter> filter) {
  beginResetModel();
  filter_ = std::move(filter);
  for (StoredRow& row : rows_) row.hidden = !Passes(row);
  CollectShown();
  if (!filter_) std::vector<std::uint32_t>().swap(shown_);
  endResetModel();
}

// The list holds its own copy of the store and of the rows in their shown order, so it can build
// addresses while the model goes on changing.
ResultListModel::AddressList ResultListModel::Addresses() const {
  AddressList list;
  list.store_ = store_;
  list.rows_.reserve(static_cast<std::size_t>(rowCount()));
  for (int row = 0; row < rowCount(); ++row) list.rows_.push_back(At(row));
  return list;
}

void ResultListModel::AddressList::Append(std::size_t row, std::u16string& out) const {
  if (row < rows_.size()) AppendAddress(rows_[row], store_, out);
}

void ResultListModel::Reserve(std::size_t rows, std::size_t textUnits) {
  // Address space, not memory: pages are only taken as rows fill them. Where even the address
  // space is not to be had, the list grows as it goes.
  try {
    rows_.reserve(rows);
    if (textUnits > 0) store_.reserve(textUnits);
    // Merging also reserves the source tables, one entry per row.
    if (Merging()) {
      sourceStarts_.reserve(rows);
      sourceBits_.reserve(rows);
    }
  } catch (const std::bad_alloc&) {
  }
}

void ResultListModel::Clear() {
  // The source tables and parked rows always go; with no rows listed the store is emptied without
  // a reset, since the view shows nothing.
  pending_.clear();
  std::vector<std::uint32_t>().swap(sourceStarts_);
  std::vector<std::uint64_t>().swap(sourceBits_);
  moreSources_.clear();
  withdrawn_.clear();
  full_ = false;
  if (rows_.empty()) {
    store_.clear();
    return;
  }
  beginResetModel();
  // The memory goes too: the next search may be a small one.
  std::vector<StoredRow>().swap(rows_);
  std::vector<std::uint32_t>().swap(shown_);
  std::u16string().swap(store_);
  endResetModel();
}

QString ResultListModel::CellText(int row, int column) const {
  std::u16string scratch;
  return FromUtf16(CellUnits(row, column, scratch));
}

// A record row becomes a text row here: its address is then its stored address text, no longer
// rebuilt from its name, hash and size. The old texts stay in the store, unreferenced.
void ResultListModel::SetCellText(int row, int column, const QString& text) {
  // The sources are the list's own, not a text of the row.
  if (!ValidCell(row, column) || column == Sources) return;
  // The row is stored again as texts, with the one cell changed.
  std::array<QString, 4> texts;
  // The four text columns come before Sources, so texts is indexed by column and read back in slot
  // order by StoreTexts.
  for (int c = 0; c < Sources; ++c) texts[static_cast<std::size_t>(c)] = CellText(row, c);
  texts[static_cast<std::size_t>(column)] = text;
  StoredRow& stored = At(row);
  StoredRow updated;
  if (!StoreTexts(texts, stored.image, stored.value, updated)) return;
  // The filter's verdict is kept, not tested again, so an edited row stays shown or hidden as it
  // was.
  updated.hidden = stored.hidden;
  // Its sources move with it to where its texts now start, at the end of the store.
  if (Merging()) {
    if (const std::uint64_t* bits = SourceBits(stored.start)) {
      const std::uint64_t kept = *bits;
      // The row's entry leaves its place in the sorted starts and goes to the end, which keeps
      // them sorted since the new start is the largest in the store.
      const auto at = std::lower_bound(sourceStarts_.begin(), sourceStarts_.end(), stored.start);
      sourceBits_.erase(sourceBits_.begin() + (at - sourceStarts_.begin()));
      sourceStarts_.erase(at);
      sourceStarts_.push_back(updated.start);
      sourceBits_.push_back(kept);
    }
    if (auto more = moreSources_.extract(stored.start)) {
      more.key() = updated.start;
      moreSources_.insert(std::move(more));
    }
  }
  stored = updated;
  const QModelIndex cell = index(row, column);
  emit dataChanged(cell, cell, {Qt::DisplayRole});
}

std::int64_t ResultListModel::RowValue(int row) const {
  // A row out of range gives 0.
  if (row < 0 || row >= rowCount()) return 0;
  return At(row).value;
}

QString ResultListModel::ColumnTitle(int column) const {
  return headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void ResultListModel::SetColumnTitle(int column, const QString& title) {
  setHeaderData(column, Qt::Horizontal, title);
}

bool ResultListModel::ValidCell(int row, int column) const {
  return row >= 0 && row < rowCount() && column >= 0 && column < ColumnCount;
}

}  // namespace xyx
