#pragma once
// The window's status line as the parts see it: one text to read and replace.

#include <QString>

namespace xyx {

class StatusLine {
 public:
  virtual ~StatusLine() = default;
  virtual QString StatusText() const = 0;
  virtual void SetStatusText(const QString& text) = 0;
};

}  // namespace xyx
