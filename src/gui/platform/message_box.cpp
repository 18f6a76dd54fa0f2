// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/message_box.h"

#include <optional>

namespace xyx {
namespace {

// Until SetFont is called, this stays empty and boxes keep Qt's default font.
std::optional<QFont>& BoxFont() {
  static std::optional<QFont> font;
  return font;
}

// Shared by all the static members. count grows on every Show, including boxes answered in
// advance.
struct MessageBoxHooks {
  std::optional<QMessageBox::StandardButton> nextAnswer;
  MessageBox::Shown last;
  int count = 0;
};

MessageBoxHooks& Hooks() {
  static MessageBoxHooks hooks;
  return hooks;
}

}  // namespace

QMessageBox::StandardButton MessageBox::Show(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& title, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) {
  MessageBoxHooks& hooks = Hooks();
  // Recorded before the hook check, so lastShown and shownCount include answered boxes.
  hooks.last = Shown{icon, title, text, buttons};
  ++hooks.count;
  if (hooks.nextAnswer) {
    const QMessageBox::StandardButton answer = *hooks.nextAnswer;
    hooks.nextAnswer.reset();
    return answer;
  }
  QMessageBox box(icon, title, text, buttons, parent);
  if (BoxFont()) box.setFont(*BoxFont());
  // NoButton leaves the choice of default button to QMessageBox.
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::SetFont(const QFont& font) {
  BoxFont() = font;
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer) {
  Hooks().nextAnswer = answer;
}

MessageBox::Shown MessageBox::lastShown() {
  return Hooks().last;
}

int MessageBox::shownCount() {
  return Hooks().count;
}

void MessageBox::resetHooks() {
  // Clears the answer and the record and sets the count back to zero; the font set by SetFont
  // stays.
  Hooks() = MessageBoxHooks{};
}

}  // namespace xyx
