// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/search/search_controller.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>

#include "core/base/memory.h"
#include "core/search/failure_facts.h"
#include "core/search/search_settings.h"
#include "core/search/services.h"
#include "core/text/encoding.h"
#include "core/text/safe_text.h"
#include "gui/platform/local_text_qt.h"
#include "gui/platform/logging.h"
#include "gui/platform/status_line.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_title.h"
#include "gui/search/failure_words.h"
#include "gui/search/search_handler.h"

namespace xyx {

namespace {

// Rows that arrive are on screen at most this long afterwards.
constexpr int kShowWithinMs = 40;

}  // namespace

QString SearchController::IdleCaption() {
  return tr("搜  索 >>");
}

QString SearchController::SearchingCaption() {
  return tr("停止搜索");
}

QString SearchController::StoppingCaption() {
  return tr("停止中..");
}

SearchController::SearchController(HttpSession& session, ResultListModel& model, ResultTitle& title,
                                   QAbstractButton& button, QLineEdit& searchBox,
                                   StatusLine& status, std::vector<Service> services,
                                   QObject* parent)
    : QObject(parent),
      model_(model),
      title_(title),
      button_(button),
      searchBox_(searchBox),
      status_(status),
      services_(std::move(services)),
      handler_(new SearchHandler(session, this)) {
  showTimer_.setSingleShot(true);
  showTimer_.setInterval(kShowWithinMs);
  connect(&showTimer_, &QTimer::timeout, this, [this] { ShowWaitingRows(true); });
  connect(handler_, &SearchHandler::rowsArrived, this, &SearchController::RowsArrived);
  connect(handler_, &SearchHandler::bytesAnnounced, this, [this](qulonglong bytes) {
    // Room for what the replies hold, made before their rows come, so that the list never
    // stops to move everything it holds. A record's texts take at most one unit per byte of
    // its line, and a line of a real reply is longer than 32 bytes (a shorter one only makes
    // the list grow as it did without this).
    model_.Reserve(static_cast<std::size_t>(model_.TotalRows()) + bytes / 32,
                   model_.StoreUnits() + bytes);
  });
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

std::vector<SearchController::Service> SearchController::ServicesToSearch(
    const RegistryStore& store) {
  const std::vector<SearchService> list = ServicesFromEnvironment().value_or(LoadServices(store));
  std::vector<Service> services;
  for (const SearchService& service : list) {
    if (!service.enabled) continue;
    services.push_back({QString::fromStdString(ShownName(service)),
                        Utf8ToLocalText(Utf8View(ServiceUrl(service))), Utf8Text(service.user),
                        Utf8Text(service.password)});
  }
  return services;
}

void SearchController::ReadSettings(const RegistryStore& store) {
  SetServices(ServicesToSearch(store));
  proxy_ = LoadProxySetting(store);
  timeLimit_ = std::chrono::seconds(LoadTimeLimit(store));
}

void SearchController::SetServiceAddress(LocalText address) {
  QString name = QString::fromStdString(AddressHost(address));
  SetServices({{std::move(name), std::move(address)}});
}

void SearchController::WindowClosing() {
  windowClosing_ = true;
  handler_->Stop();
}

void SearchController::SearchButtonClicked() {
  // A click during a search only asks it to stop; the rows that arrived stay.
  if (handler_->state() != SearchState::Idle) {
    handler_->Stop();
    button_.setText(StoppingCaption());
    return;
  }
  if (services_.empty()) {
    status_.ShowTemporary(tr("搜索失败：没有启用的搜索服务，请在“设置”中添加或启用"));
    return;
  }
  emit searchStarting();
  windowClosing_ = false;
  // The box's text as it stands, the hint included when it shows.
  const QString text = searchBox_.text();
  const LocalText keyword = ToLocal(text);
  std::vector<SearchRequest> requests;
  QStringList names;
  for (const Service& service : services_) {
    requests.push_back({.address = service.address,
                        .keyword = keyword,
                        .user = service.user,
                        .password = service.password,
                        .timeLimit = timeLimit_});
    if (proxy_) UseProxy(*proxy_, requests.back());
    names << service.name;
  }
  model_.SetSources(names);
  emit servicesSearched(static_cast<int>(services_.size()));
  if (!handler_->Start(std::move(requests))) return;
  button_.setText(SearchingCaption());
  title_.SearchStarted();
  emit searchStarted(text);
}

void SearchController::RowsArrived() {
  for (SearchHandler::Arrival& arrival : handler_->TakeRows()) {
    if (arrival.withdrawn) {
      RowsWithdrawn(arrival.service);
    } else {
      model_.AddBatch(std::move(arrival.rows), arrival.service);
    }
  }
  ShowWaitingRows(false);
}

void SearchController::RowsWithdrawn(std::size_t service) {
  // The service's reply is read anew: its rows go, and come again.
  showTimer_.stop();
  model_.CommitRecords();
  model_.WithdrawSource(service);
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

void SearchController::SearchEnded(const std::vector<SearchOutcome>& outcomes) {
  ShowWaitingRows(true);
  // The batches the reply passed through are gone; what they held goes back to the system.
  ReleaseFreedMemory();
  if (windowClosing_) {
    qCInfo(lcSearch) << "search abandoned: the window was closed";
    return;
  }
  const int count = model_.TotalRows();
  for (const SearchOutcome& outcome : outcomes) {
    if (outcome.failure && outcome.failure != SearchFailure::Aborted) LogFailure(outcome);
  }
  const QString failures = FailureText(outcomes, count);
  if (failures.isEmpty()) {
    status_.ClearTemporary();
  } else {
    status_.ShowTemporary(failures);
  }
  title_.SearchEnded(count);
  button_.setText(IdleCaption());
  const bool allFailed = std::all_of(outcomes.begin(), outcomes.end(), [](const SearchOutcome& o) {
    return o.failure && o.failure != SearchFailure::Aborted;
  });
  if (allFailed && !outcomes.empty()) {
    emit searchFailed(*outcomes.front().failure, FromLocal(outcomes.front().detail));
  }
  emit searchFinished(count);
}

QString SearchController::FailureText(const std::vector<SearchOutcome>& outcomes, int rows) const {
  const auto failed = [](const SearchOutcome& o) {
    return o.failure && o.failure != SearchFailure::Aborted;
  };
  const auto failures = std::count_if(outcomes.begin(), outcomes.end(), failed);
  if (failures == 0) return {};
  // Rows that arrived before a failure stay; the list may lack what did not arrive.
  const QString incomplete =
      rows > 0 ? tr("，已列出收到的 %1 条资源，列表可能不完整").arg(rows) : QString();
  if (outcomes.size() == 1) return SearchFailureWords::Message(outcomes.front()) + incomplete;
  // Each failed service by its name and address, with why.
  QStringList named;
  for (std::size_t i = 0; i < outcomes.size() && i < services_.size(); ++i) {
    if (!failed(outcomes[i])) continue;
    const QString host = QString::fromStdString(AddressHost(services_[i].address));
    //: A service's name and, in brackets, its host and port.
    const QString who =
        services_[i].name == host ? host : tr("%1（%2）").arg(services_[i].name, host);
    //: A service, and why its search failed.
    named << tr("%1：%2").arg(who, SearchFailureWords::Reason(*FailureFacts(outcomes[i])));
  }
  //: Between the failures of two services.
  const QString list = named.join(tr("；"));
  const auto total = static_cast<qsizetype>(outcomes.size());
  if (failures == total) return SearchFailureWords::Failed(list);
  //: %1 services were searched, %2 of them answered; the failures of the others follow.
  return tr("%1 个搜索服务中 %2 个已应答；").arg(total).arg(total - failures) + list;
}

void SearchController::LogFailure(const SearchOutcome& outcome) const {
  const SearchFailure failure = *outcome.failure;
  // What the user reads, and what the failure concerns (the address and the transfer's reason,
  // the status, or the service's own text), on one line, made plain.
  const QString words = SearchFailureWords::Reason(*FailureFacts(outcome));
  const QString detail = FromUtf8(PlainLine(LocalToUtf8(outcome.detail), 1000));
  // The exchange itself failed: a matter of the web layer; the service answered, but not with
  // results: one of the search's.
  if (failure == SearchFailure::Unreachable || failure == SearchFailure::TimedOut ||
      failure == SearchFailure::TooLarge || failure == SearchFailure::CutShort) {
    qCWarning(lcWeb).noquote() << "search request failed:" << words << "-" << detail;
  } else {
    qCWarning(lcSearch).noquote() << "search failed:" << words << "-" << detail;
  }
}

}  // namespace xyx
