// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Earlier keywords offered as the user types in the search box: newest first, matched anywhere
// in the keyword and in any letter case. A search's keyword is remembered when the search
// starts, unless the box shows its hint; the box's own menu can clear them all.

#include <QObject>

#include "core/search/search_history.h"

class QCompleter;
class QLineEdit;
class QStringListModel;

namespace xyx {

class SearchHistoryController final : public QObject {
  Q_OBJECT

 public:
  // Loads the history from `history`'s store and offers it in `box`, when it is switched on.
  SearchHistoryController(QLineEdit& box, SearchHistory history, QObject* parent = nullptr);

  // A keyword the user searched for (never the box's hint).
  void Remember(const QString& keyword);
  void Clear();
  // Reads the switch and the keywords anew, after the settings changed.
  void Reload();

  QCompleter* completer() const { return completer_; }
  QStringList Keywords() const;

 private:
  void Offer();

  QLineEdit& box_;
  SearchHistory history_;
  QStringListModel* keywords_ = nullptr;
  QCompleter* completer_ = nullptr;
};

}  // namespace xyx
