#pragma once
// What assistive technology says of a control.

#include <QString>
#include <QWidget>

namespace xyx {

// The control's accessible name is its design name (its object name); `description` says what
// it does.
inline void Describe(QWidget* control, const QString& description) {
  control->setAccessibleName(control->objectName());
  control->setAccessibleDescription(description);
}

}  // namespace xyx
