#include "gui/platform/held_input.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace xyx {

namespace {

// A wait may last minutes; a pointer moving all that time must not fill memory. Moves in a row
// are kept as the last one, and past this many events the rest is dropped, but for the release
// of a key or button: a press replayed without it would leave the key held down.
constexpr std::size_t kMostHeld = 4096;

bool IsRelease(const QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyRelease:
      return !static_cast<const QKeyEvent*>(event)->isAutoRepeat();
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// Input as the window system hands it to a window. Held there, before the window turns it into
// a widget's event, it reaches the widgets later exactly as it would have then.
bool IsWindowInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::NativeGesture:
      return true;
    default:
      return false;
  }
}

// Input that reaches an object directly: a key sequence that matched a shortcut, and text
// from an input method.
bool IsDirectInput(QEvent::Type type) {
  return type == QEvent::Shortcut || type == QEvent::InputMethod;
}

}  // namespace

HeldInput::HeldInput() {
  QCoreApplication::instance()->installEventFilter(this);
}

HeldInput::~HeldInput() {
  Release();
}

void HeldInput::Stop() {
  if (!holding_) return;
  holding_ = false;
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void HeldInput::Release() {
  Stop();
  for (Held& held : held_) {
    if (held.receiver) QCoreApplication::postEvent(held.receiver, held.event.release());
  }
  held_.clear();
}

void HeldInput::Discard() {
  Stop();
  held_.clear();
}

bool HeldInput::eventFilter(QObject* receiver, QEvent* event) {
  if (!holding_) return false;
  const QEvent::Type type = event->type();
  if (!(IsWindowInput(type) && receiver->isWindowType()) && !IsDirectInput(type)) return false;
  if (type == QEvent::MouseMove && !held_.empty() && held_.back().receiver == receiver &&
      held_.back().event->type() == QEvent::MouseMove) {
    held_.back().event.reset(event->clone());
  } else if (held_.size() < kMostHeld || IsRelease(event)) {
    held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
  }
  return true;
}

}  // namespace xyx
