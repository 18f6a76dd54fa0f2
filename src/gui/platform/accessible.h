// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What assistive technology says of a control.

#include <QString>
#include <QWidget>

namespace xyx {

// A control's accessible name is what the eye reads: Qt takes a button's caption (as it
// changes), a label's text and a status bar's message by itself, so those get no name of their
// own. `description` says what the control does. A control that shows no text (a picture, a
// line, a list, a box that shows only what is typed into it) is named by `nameWithoutText`,
// what it does.
inline void Describe(QWidget* control, const QString& description,
                     const QString& nameWithoutText = QString()) {
  if (!nameWithoutText.isEmpty()) control->setAccessibleName(nameWithoutText);
  control->setAccessibleDescription(description);
}

}  // namespace xyx
