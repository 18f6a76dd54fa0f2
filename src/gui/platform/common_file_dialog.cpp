// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/common_file_dialog.h"

#include <utility>

namespace xyx {

CommonFileDialog::CommonFileDialog(const QString& name, FileDialogSettings settings,
                                   QObject* parent)
    : QObject(parent), settings_(std::move(settings)) {
  // The given name becomes the QObject's object name.
  setObjectName(name);
}

bool CommonFileDialog::Show(QWidget* owner) {
  // Each showing replaces fileName_, so a dialog closed without a choice leaves it empty and Show
  // returns false.
  fileName_ = FileDialog::instance()->Show(owner, settings_);
  return !fileName_.isEmpty();
}

}  // namespace xyx
