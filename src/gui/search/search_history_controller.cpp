// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/search/search_history_controller.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

#include "gui/platform/local_text_qt.h"
#include "gui/platform/logging.h"

namespace xyx {

// Loads the kept history and offers it through a completer that matches anywhere in a keyword,
// ignoring case. The completer is attached only when the history is enabled.
SearchHistoryController::SearchHistoryController(QLineEdit& box, SearchHistory history,
                                                 QObject* parent)
    : QObject(parent), box_(box), history_(std::move(history)) {
  history_.Load();
  keywords_ = new QStringListModel(this);
  completer_ = new QCompleter(keywords_, this);
  completer_->setObjectName(QStringLiteral("搜索记录"));
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setFilterMode(Qt::MatchContains);
  completer_->setModelSorting(QCompleter::UnsortedModel);  // newest first, as kept
  completer_->setMaxVisibleItems(12);
  // The keywords are filled in before the completer can be attached, so it never shows an empty
  // list first.
  Offer();
  if (history_.Enabled()) box_.setCompleter(completer_);
}

void SearchHistoryController::Reload() {
  history_.Load();
  Offer();
  // A history disabled since the last load detaches the completer; enabling it reattaches the same
  // one.
  box_.setCompleter(history_.Enabled() ? completer_ : nullptr);
}

QStringList SearchHistoryController::Keywords() const {
  return keywords_->stringList();
}

void SearchHistoryController::Offer() {
  QStringList keywords;
  for (const LocalText& keyword : history_.Entries()) keywords << FromLocal(keyword);
  keywords_->setStringList(keywords);
}

void SearchHistoryController::Remember(const QString& keyword) {
  // Blank or whitespace-only keywords are never kept, and nothing is kept while the history is
  // disabled.
  if (!history_.Enabled() || keyword.trimmed().isEmpty()) return;
  // A failed store is only logged; the offered list is refreshed from the history either way.
  if (!history_.Add(ToLocal(keyword))) {
    qCWarning(lcSettings) << "the search history could not be stored; it holds for this run";
  }
  Offer();
}

void SearchHistoryController::Clear() {
  // Whether or not storing succeeded, the offered keywords are refreshed from the history as it
  // now stands.
  if (!history_.Clear()) {
    qCWarning(lcSettings) << "the cleared search history could not be stored";
  }
  Offer();
}

}  // namespace xyx
