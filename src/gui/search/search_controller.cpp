#include "gui/search/search_controller.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "core/search/failure_message.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/logging.h"
#include "gui/platform/status_line.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_title.h"
#include "gui/search/search_handler.h"

namespace xyx {

namespace {

// Rows that arrive are on screen at most this long afterwards.
constexpr int kShowWithinMs = 40;

// Failures after which what arrived is part of the reply: the rows stay, and the status line
// says the list may be incomplete.
bool KeepsRows(const SearchOutcome& outcome) {
  return outcome.rows > 0;
}

}  // namespace

const QString SearchController::kIdleCaption = QStringLiteral("搜  索 >>");
const QString SearchController::kSearchingCaption = QStringLiteral("停止搜索");
const QString SearchController::kStoppingCaption = QStringLiteral("停止中..");

SearchController::SearchController(HttpSession& session, ResultListModel& model, ResultTitle& title,
                                   QAbstractButton& button, QLineEdit& searchBox,
                                   StatusLine& status, LocalText serviceAddress, QObject* parent)
    : QObject(parent),
      model_(model),
      title_(title),
      button_(button),
      searchBox_(searchBox),
      status_(status),
      serviceAddress_(std::move(serviceAddress)),
      handler_(new SearchHandler(session, this)) {
  showTimer_.setSingleShot(true);
  showTimer_.setInterval(kShowWithinMs);
  connect(&showTimer_, &QTimer::timeout, this, [this] { ShowWaitingRows(true); });
  connect(handler_, &SearchHandler::rowsArrived, this, &SearchController::RowsArrived);
  connect(handler_, &SearchHandler::rowsWithdrawn, this, &SearchController::RowsWithdrawn);
  connect(handler_, &SearchHandler::finished, this, &SearchController::SearchEnded);
}

SearchController::~SearchController() {
  // The handler's thread ends before the model it fills goes.
  windowClosing_ = true;
  delete handler_;
}

SearchState SearchController::state() const {
  return handler_->state();
}

void SearchController::WindowClosing() {
  windowClosing_ = true;
  handler_->Stop();
}

void SearchController::SearchButtonClicked() {
  // A click during a search only asks it to stop; the rows that arrived stay.
  if (handler_->state() != SearchState::Idle) {
    handler_->Stop();
    button_.setText(kStoppingCaption);
    return;
  }
  emit searchStarting();
  windowClosing_ = false;
  // The box's text as it stands, the hint included when it shows.
  const QString text = searchBox_.text();
  model_.Clear();
  if (!handler_->Start({.address = serviceAddress_, .keyword = ToLocal(text)})) return;
  button_.setText(kSearchingCaption);
  title_.SearchStarted();
  emit searchStarted(text);
}

void SearchController::RowsArrived() {
  model_.AddBatch(handler_->TakeRows());
  ShowWaitingRows(false);
}

void SearchController::RowsWithdrawn() {
  // The reply is read anew: the rows listed so far go, and come again.
  showTimer_.stop();
  model_.Clear();
}

void SearchController::ShowWaitingRows(bool all) {
  if (model_.PendingRecords() == 0) return;
  if (all || model_.PendingRecords() >= static_cast<std::size_t>(model_.TotalRows()) / 4) {
    showTimer_.stop();
    model_.CommitRecords();
  } else if (!showTimer_.isActive()) {
    showTimer_.start();
  }
}

void SearchController::SearchEnded(const SearchOutcome& outcome) {
  ShowWaitingRows(true);
  if (windowClosing_) {
    qCInfo(lcSearch) << "search abandoned: the window was closed";
    return;
  }
  const int count = model_.TotalRows();
  if (outcome.ok() || outcome.failure == SearchFailure::Aborted) {
    status_.ClearTemporary();
  } else {
    LogFailure(outcome);
    QString message = FromUtf8(SearchFailureMessage(outcome));
    if (KeepsRows(outcome)) {
      message += QStringLiteral("，已列出收到的 %1 条资源，列表可能不完整").arg(count);
    }
    status_.ShowTemporary(message);
  }
  title_.SearchEnded(count);
  button_.setText(kIdleCaption);
  if (outcome.failure && outcome.failure != SearchFailure::Aborted) {
    emit searchFailed(*outcome.failure, FromLocal(outcome.detail));
  }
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
