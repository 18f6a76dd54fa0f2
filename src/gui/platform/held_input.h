#pragma once
// Holds the user's input back while the program waits for something, and hands it on in the
// order it came once the wait is over. Everything else goes on meanwhile: painting, timers,
// accessibility queries, and the window system's request to close a window, which is not input
// to hold but a reason to stop waiting.

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QEvent;

namespace xyx {

class HeldInput final : public QObject {
  Q_OBJECT

 public:
  // Holds from now on, for the whole application.
  HeldInput();
  // Releases what is still held.
  ~HeldInput() override;
  HeldInput(const HeldInput&) = delete;
  HeldInput& operator=(const HeldInput&) = delete;

  // Ends the hold: the held input is posted to where it was going, to be handled the next time
  // events run.
  void Release();
  // Ends the hold and drops what was held.
  void Discard();

  std::size_t heldCount() const { return held_.size(); }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };
  void Stop();

  std::vector<Held> held_;
  bool holding_ = true;
};

}  // namespace xyx
