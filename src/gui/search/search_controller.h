#pragma once
// The search: the search button's click starts a search for the search box's text, or asks the
// running one to stop. The controller owns the stop flag and the button's captions, runs the
// core's search operation and fills the result list in time slices.

#include <QObject>
#include <QString>
#include <atomic>
#include <string_view>

#include "core/search/search_operation.h"
#include "core/text/typed_text.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace xyx {

class EventSlice;
class HttpSession;
class ResultListModel;
class StatusLine;

class SearchController final : public QObject {
  Q_OBJECT

 public:
  // Captions of the search button, which double as the search's state.
  static const QString kIdleCaption;       // "搜  索 >>"
  static const QString kSearchingCaption;  // "停止搜索"
  static const QString kStoppingCaption;   // "停止中.."

  // `window` is the window whose closing ends a running search; `status` says why a search
  // failed.
  SearchController(HttpSession& session, ResultListModel& model, QAbstractButton& button,
                   QLineEdit& searchBox, QWidget& window, StatusLine& status,
                   LocalText serviceAddress, QObject* parent = nullptr);

  // The click on the search button.
  void SearchButtonClicked();

  const LocalText& serviceAddress() const { return serviceAddress_; }
  void SetServiceAddress(LocalText address) { serviceAddress_ = std::move(address); }
  bool stopRequested() const { return stopRequested_; }

 signals:
  // A click is about to start a search: the list is about to be emptied.
  void searchStarting();
  // A search for `keyword` (the box's text as it stood) has started.
  void searchStarted(const QString& keyword);
  // A search ended with `rows` rows listed (also after a stop).
  void searchFinished(int rows);
  // A search failed; the list shows no rows. Not emitted when the window was closed.
  void searchFailed(xyx::SearchFailure failure, const QString& detail);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs the request while the window goes on painting and answering; user input waits.
  // `records` is set to the number of rows the result text holds.
  SearchOutcome RequestResults(const LocalText& keyword, std::size_t& records);
  void FillResultList(std::string_view resultText, std::size_t records, EventSlice& slice);
  void LogFailure(const SearchOutcome& outcome) const;

  HttpSession& session_;
  ResultListModel& model_;
  QAbstractButton& button_;
  QLineEdit& searchBox_;
  QWidget& window_;
  StatusLine& status_;
  LocalText serviceAddress_;
  // The failure shown in the status line and the text it replaced, put back once a search
  // succeeds if nothing else has been shown since.
  QString failureShown_;
  QString beforeFailure_;
  bool stopRequested_ = false;
  bool windowClosed_ = false;
  // Set on the window's thread, read by the request's: the request is to end now.
  std::atomic<bool> abandonRequest_{false};
};

}  // namespace xyx
