// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The search: the search button's click starts a search for the search box's text, or asks the
// running one to stop. The controller owns the button's captions and the search handler, lists
// the rows as they arrive and says at the end what was found or why the search failed.

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>
#include <vector>

#include "core/search/search_job.h"
#include "core/search/search_operation.h"
#include "core/search/search_settings.h"
#include "core/text/typed_text.h"

class QAbstractButton;
class QLineEdit;

namespace xyx {

class HttpSession;
class RegistryStore;
class ResultListModel;
class ResultTitle;
class SearchHandler;
class StatusLine;

class SearchController final : public QObject {
  Q_OBJECT

 public:
  // Captions of the search button, in the user's language.
  static QString IdleCaption();       // "搜  索 >>"
  static QString SearchingCaption();  // "停止搜索"
  static QString StoppingCaption();   // "停止中.."

  // A service searched: the name shown for it in the list and in messages, where its requests
  // go, and its account (both empty: none).
  struct Service {
    QString name;
    LocalText address;
    Utf8Text user{};
    Utf8Text password{};
  };

  // `status` says why a search failed.
  SearchController(HttpSession& session, ResultListModel& model, ResultTitle& title,
                   QAbstractButton& button, QLineEdit& searchBox, StatusLine& status,
                   std::vector<Service> services, QObject* parent = nullptr);
  ~SearchController() override;

  // The click on the search button.
  void SearchButtonClicked();
  // The window is closing: a running search ends without another word.
  void WindowClosing();

  SearchState state() const;

  // The services the next search asks, all at once.
  void SetServices(std::vector<Service> services) { services_ = std::move(services); }
  const std::vector<Service>& services() const { return services_; }
  // One service, named by its host and port.
  void SetServiceAddress(LocalText address);
  // The services to search: XIYINGXIA_SERVICE_HOST's when it is set, else the enabled ones of
  // the user's list in `store`.
  static std::vector<Service> ServicesToSearch(const RegistryStore& store);
  // The services, the proxy and the time limit as the settings in `store` say.
  void ReadSettings(const RegistryStore& store);

 signals:
  // A click is about to start a search: the list is about to be emptied.
  void searchStarting();
  // A search for `keyword` (the box's text as it stood) has started.
  void searchStarted(const QString& keyword);
  // A search ended with `rows` rows listed (also after a stop or a failure that kept rows).
  void searchFinished(int rows);
  // A search failed; the rows that arrived before stay listed. With several services: every
  // one of them failed, and this is the first one's failure.
  void searchFailed(xyx::SearchFailure failure, const QString& detail);
  // A search of `count` services has started: with more than one, the rows are merged and
  // name their sources.
  void servicesSearched(int count);

 private:
  void RowsArrived();
  void RowsWithdrawn(std::size_t service);
  void SearchEnded(const std::vector<SearchOutcome>& outcomes);
  // The status line's words for the services that failed, or nothing when all answered.
  QString FailureText(const std::vector<SearchOutcome>& outcomes, int rows) const;
  // Shows the rows waiting in the model; the view is told of them in batches that grow with
  // the list, so that the work it does for each adds up to a few times the rows.
  void ShowWaitingRows(bool all);
  void LogFailure(const SearchOutcome& outcome) const;

  ResultListModel& model_;
  ResultTitle& title_;
  QAbstractButton& button_;
  QLineEdit& searchBox_;
  StatusLine& status_;
  std::vector<Service> services_;
  // How every search reaches its services: through which proxy (none read: the session's
  // own), and how long it may take (zero: the page access's default).
  std::optional<ProxySetting> proxy_;
  std::chrono::seconds timeLimit_{0};
  SearchHandler* handler_;
  // Rows waiting in the model are shown within this long of their arrival.
  QTimer showTimer_;
  bool windowClosing_ = false;
};

}  // namespace xyx
