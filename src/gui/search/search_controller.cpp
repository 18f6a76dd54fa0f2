#include "gui/search/search_controller.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <thread>
#include <vector>

#include "core/search/failure_message.h"
#include "core/search/result_text.h"
#include "core/search/size_text.h"
#include "core/web/http_session.h"
#include "gui/platform/event_slice.h"
#include "gui/platform/held_input.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/logging.h"
#include "gui/platform/status_line.h"
#include "gui/results/result_list_model.h"

namespace xyx {

const QString SearchController::kIdleCaption = QStringLiteral("搜  索 >>");
const QString SearchController::kSearchingCaption = QStringLiteral("停止搜索");
const QString SearchController::kStoppingCaption = QStringLiteral("停止中..");

SearchController::SearchController(HttpSession& session, ResultListModel& model,
                                   QAbstractButton& button, QLineEdit& searchBox, QWidget& window,
                                   StatusLine& status, LocalText serviceAddress, QObject* parent)
    : QObject(parent),
      session_(session),
      model_(model),
      button_(button),
      searchBox_(searchBox),
      window_(window),
      status_(status),
      serviceAddress_(std::move(serviceAddress)) {
  window_.installEventFilter(this);
}

bool SearchController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Close) {
    windowClosed_ = true;
    abandonRequest_ = true;
  }
  return false;
}

SearchOutcome SearchController::RequestResults(const LocalText& keyword, std::size_t& records) {
  // The request runs on a thread of its own while this one runs the window's events: painting,
  // timers, accessibility queries and the window system's close request are handled at once.
  // User input is held and handled after the reply, where events run next, so a click made now
  // takes effect then. Closing the window ends the request.
  HeldInput held;
  abandonRequest_ = false;
  session_.SetProcessEventsHook([this] {
    if (abandonRequest_) session_.Abort();
  });
  SearchOutcome outcome;
  QEventLoop wait;
  std::atomic<bool> done{false};
  records = 0;
  std::thread request([&] {
    outcome = RunSearch(session_, {.address = serviceAddress_, .keyword = keyword});
    // Counting the rows of a long reply takes a while: here, not in the window's thread.
    if (outcome.ok()) records = CountRecords(outcome.resultText.view());
    done = true;
    QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
  });
  if (!done) wait.exec();
  // The application may be quitting, which ends every event loop: the request ends too.
  if (!done) abandonRequest_ = true;
  request.join();
  session_.SetProcessEventsHook(nullptr);
  if (windowClosed_) {
    held.Discard();
  } else {
    held.Release();
  }
  return outcome;
}

void SearchController::SearchButtonClicked() {
  // A click during a search only asks it to stop; the row loop sees the flag.
  if (button_.text() != kIdleCaption) {
    stopRequested_ = true;
    button_.setText(kStoppingCaption);
    return;
  }
  emit searchStarting();
  stopRequested_ = false;
  windowClosed_ = false;
  button_.setText(kSearchingCaption);
  model_.SetColumnTitle(ResultListModel::Name, QStringLiteral("资源 >> 正在搜索中.."));

  // The box's text as it stands, the hint included when it shows.
  const QString text = searchBox_.text();
  const LocalText keyword = ToLocal(text);
  emit searchStarted(text);

  std::size_t records = 0;
  const SearchOutcome outcome = RequestResults(keyword, records);
  if (windowClosed_) {
    qCInfo(lcSearch) << "search abandoned: the window was closed";
    return;
  }
  if (!outcome.ok()) {
    LogFailure(outcome);
    // The column title reports 0 rows, as for a search that found nothing; the status line
    // says why.
    const QString message = FromUtf8(SearchFailureMessage(outcome));
    if (failureShown_.isEmpty() || status_.StatusText() != failureShown_) {
      beforeFailure_ = status_.StatusText();
    }
    failureShown_ = message;
    status_.SetStatusText(message);
    emit searchFailed(*outcome.failure, FromLocal(outcome.detail));
  } else if (!failureShown_.isEmpty()) {
    if (status_.StatusText() == failureShown_) status_.SetStatusText(beforeFailure_);
    failureShown_.clear();
  }

  // A failed search lists nothing.
  model_.Clear();
  EventSlice slice;
  slice.RunEvents();
  if (windowClosed_) return;
  FillResultList(outcome.resultText.view(), records, slice);
}

void SearchController::FillResultList(std::string_view resultText, std::size_t records,
                                      EventSlice& slice) {
  // Room for exactly the rows the text holds, and for their texts: growing the list by
  // doubling would move everything it holds, a pause that grows with the list; room for every
  // line would let a reply of blank lines ask for gigabytes. A record's texts take at most one
  // UTF-16 unit per byte of its line.
  model_.Reserve(static_cast<std::size_t>(model_.rowCount()) + records,
                 records > 0 ? resultText.size() : 0);
  int count = 0;
  ResultRecordReader reader(resultText);
  RecordView record;
  bool isRecord = false;
  while (reader.Next(record, isRecord)) {
    if (isRecord) {
      ++count;
      model_.AddRecord(record);
    }
    if (slice.Due()) {
      // Whole rows reach the list before events run, so a handler never sees half a row. The
      // view is told of new rows in batches that grow with the list, so that the work it does
      // for each batch adds up to a few times the rows, however long the list gets.
      if (model_.PendingRecords() >= static_cast<std::size_t>(model_.rowCount()) / 4) {
        model_.CommitRecords();
      }
      slice.RunEvents();
      if (windowClosed_) return;
    }
    if (stopRequested_) break;
  }
  model_.CommitRecords();

  model_.SetColumnTitle(ResultListModel::Name,
                        QStringLiteral("资源 >> 已找到 %1 条快播资源(双击自动播放)").arg(count));
  button_.setText(kIdleCaption);
  emit searchFinished(count);
}

void SearchController::LogFailure(const SearchOutcome& outcome) const {
  const SearchFailure failure = *outcome.failure;
  const std::string_view name = SearchFailureName(failure);
  const QString what = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  // The detail may hold the service's own text: one line of it, made plain.
  const QString detail = QString::fromStdString(SearchFailureLine(outcome));
  // The exchange itself failed: a matter of the web layer; the service answered, but not with
  // results: one of the search's.
  if (failure == SearchFailure::Unreachable || failure == SearchFailure::TimedOut ||
      failure == SearchFailure::TooLarge || failure == SearchFailure::CutShort) {
    qCWarning(lcWeb).noquote() << "search request failed:" << what << "-" << detail;
  } else {
    qCWarning(lcSearch).noquote() << "search failed:" << what << "-" << detail;
  }
}

}  // namespace xyx
