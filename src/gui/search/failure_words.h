// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the window says of a failed search, in the user's language.

#include <QCoreApplication>
#include <QString>

#include "core/search/failure_facts.h"

namespace xyx {

class SearchFailureWords {
  Q_DECLARE_TR_FUNCTIONS(SearchFailureWords)

 public:
  // The reason, for example "无法连接搜索服务 127.0.0.1:8080（连接被拒绝）".
  static QString Reason(const SearchFailureFacts& facts);
  // "搜索失败：" and the reason. Empty for a search that did not fail or was abandoned.
  static QString Message(const SearchOutcome& outcome);
  // "搜索失败：" and the reasons of several services, given in full.
  static QString Failed(const QString& reasons);
};

}  // namespace xyx
