// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one main window "窗口": it creates every control of its design, composes the parts that
// own the program's behaviour (the search, the result list, the banner) and binds each control's
// event to its handler in one table (BindEvents). Its own handlers are the layout on resize, the
// search-box hint and the home-page links.

#include <QString>
#include <QWidget>
#include <memory>

#include "gui/platform/program_launcher.h"
#include "gui/platform/status_line.h"

class QLabel;
class QTimer;

namespace xyx {

class Banner;
class CommonFileDialog;
class FilterBar;
class ResultFilter;
class SearchHistoryController;
class StatusBar;
class HttpSession;
class LinkLabel;
class PictureButton;
class PlayerLocator;
class ResultListController;
class ResultListModel;
class ResultListView;
class ResultTitle;
class SearchButton;
class SearchController;
class SearchEdit;

class MainWindow final : public QWidget, public StatusLine {
  Q_OBJECT

 public:
  // The window searches through `session` and finds the player with `locator`; both outlive
  // the window.
  MainWindow(HttpSession& session, PlayerLocator& locator, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window's own handlers.
  void LayoutMainWindow();
  void ShowSearchHint();
  void HideSearchHint();
  // The grey text the empty search box shows.
  static QString SearchHint();
  void OpenMakerHomePage();
  void KeywordSearched(const QString& keyword);
  // The settings dialog ("设置", Ctrl+,); after OK the window follows what it wrote.
  void OpenSettings();
  void ShowSourceColumn(int services);
  void OpenProductHomePage();

  // The status bar's one part.
  QString StatusText() const override;
  void SetStatusText(const QString& text) override;
  void ShowTemporary(const QString& text) override;
  void ClearTemporary() override;

  // The parts.
  SearchController* searchController() const { return search_; }
  ResultListController* resultListController() const { return results_; }
  Banner* banner() const { return banner_; }
  SearchHistoryController* searchHistory() const { return history_; }
  ResultFilter* resultFilter() const { return filter_; }

 signals:
  // The first time the window becomes the active window.
  void firstActivated();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateBanner();
  void CreateSearchRow();
  void CreateResultList();
  void CreateStatusBar();
  void CreateFileDialogs();
  void DescribeControls();
  void CreateParts(HttpSession& session, PlayerLocator& locator);
  void BindEvents();
  void MatchDesignedOuterSize();

  // The controls.
  QLabel* bannerPicture_ = nullptr;
  PictureButton* playerPicture_ = nullptr;
  LinkLabel* playerLink_ = nullptr;
  LinkLabel* exportLink_ = nullptr;
  LinkLabel* settingsLink_ = nullptr;
  PictureButton* exportPicture_ = nullptr;
  QTimer* bannerTimer_ = nullptr;
  QLabel* bannerLine_ = nullptr;
  PictureButton* makerLogo_ = nullptr;
  LinkLabel* productLink_ = nullptr;
  PictureButton* productPicture_ = nullptr;
  CommonFileDialog* playerDialog_ = nullptr;
  CommonFileDialog* exportDialog_ = nullptr;
  StatusBar* statusBar_ = nullptr;
  SearchButton* searchButton_ = nullptr;
  SearchEdit* searchEdit_ = nullptr;
  ResultListView* resultList_ = nullptr;
  FilterBar* filterBar_ = nullptr;

  // The parts.
  ResultListModel* resultModel_ = nullptr;
  std::unique_ptr<ResultTitle> resultTitle_;
  SearchController* search_ = nullptr;
  ResultListController* results_ = nullptr;
  Banner* banner_ = nullptr;
  SearchHistoryController* history_ = nullptr;
  ResultFilter* filter_ = nullptr;
  DetachedLauncher launcher_;
  PlayerLocator& locator_;

  bool shownBefore_ = false;
  bool activatedBefore_ = false;
  bool hintShown_ = false;  // the search box shows the hint, not the user's text
  QString statusText_;      // the status line's staying text
};

}  // namespace xyx
