// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's status line as the parts see it: a text that stays until another replaces it,
// and above it, for a while, a text of the moment (a failure, a progress) that gives way again.

#include <QString>

namespace xyx {

class StatusLine {
 public:
  virtual ~StatusLine() = default;
  // What the line shows now.
  virtual QString StatusText() const = 0;
  // The text that stays; it also takes the place of a text of the moment.
  virtual void SetStatusText(const QString& text) = 0;
  // Shown over the staying text until ClearTemporary or the next SetStatusText.
  virtual void ShowTemporary(const QString& text) = 0;
  virtual void ClearTemporary() = 0;
};

}  // namespace xyx
