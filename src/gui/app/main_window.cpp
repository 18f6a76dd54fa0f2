// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/main_window.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPalette>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "core/platform/registry_store.h"
#include "core/results/player_locator.h"
#include "core/search/search_history.h"
#include "gui/app/banner.h"
#include "gui/app/controls.h"
#include "gui/app/home_pages.h"
#include "gui/app/settings_dialog.h"
#include "gui/platform/accessible.h"
#include "gui/platform/common_file_dialog.h"
#include "gui/platform/message_box.h"
#include "gui/results/filter_bar.h"
#include "gui/results/result_filter.h"
#include "gui/results/result_list_controller.h"
#include "gui/results/result_list_model.h"
#include "gui/results/result_list_view.h"
#include "gui/results/result_title.h"
#include "gui/search/search_controller.h"
#include "gui/search/search_history_controller.h"
#include "xiyingxia_version.h"

// Resources of a static library have to be registered by hand; Q_INIT_RESOURCE must be used
// outside any namespace.
static void InitGuiResources() {
  Q_INIT_RESOURCE(xiyingxia);
}

namespace xyx {
namespace {

constexpr int kStatusBarHeight = 20;
const QSize kDesignedOuterSize(831, 572);

// "宋体" of the design; the CJK families after it stand in where SimSun is not installed.
QFont SongFont(int pixelHeight, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("WenQuanYi Zen Hei")});
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

void SetColours(QWidget* widget, QPalette::ColorRole background, const QColor& back,
                QPalette::ColorRole foreground, const QColor& fore) {
  QPalette palette = widget->palette();
  palette.setColor(background, back);
  palette.setColor(foreground, fore);
  widget->setPalette(palette);
}

LinkLabel* MakeLink(const QString& name, const QString& text, const QRect& geometry,
                    QWidget* parent) {
  auto* link = new LinkLabel(text, parent);
  link->setObjectName(name);
  link->setGeometry(geometry);
  QFont font = SongFont(12, false);
  font.setUnderline(true);
  link->setFont(font);
  link->setAlignment(Qt::AlignCenter);
  SetColours(link, QPalette::Window, Qt::white, QPalette::WindowText, QColor(0, 0, 255));
  return link;
}

PictureButton* MakePicture(const QString& name, const QString& resource, const QRect& geometry,
                           QWidget* parent) {
  auto* button = new PictureButton(resource, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  return button;
}

}  // namespace

MainWindow::MainWindow(HttpSession& session, PlayerLocator& locator, QWidget* parent)
    : QWidget(parent), locator_(locator) {
  InitGuiResources();
  setObjectName(QStringLiteral("窗口"));
  setWindowTitle(tr("垣禾·析影匣 v%1").arg(QStringLiteral(XIYINGXIA_SHORT_VERSION)));
  setWindowIcon(QIcon(RenderSvg(QStringLiteral(":/xiyingxia/product.svg"), QSize(64, 64))));
  move(50, 50);
  resize(kDesignedOuterSize);

  CreateBanner();
  CreateFileDialogs();
  CreateStatusBar();
  CreateSearchRow();
  CreateResultList();
  setTabOrder(searchButton_, searchEdit_);
  setTabOrder(searchEdit_, resultList_);
  searchButton_->setFocus();

  // The window's text, and its boxes', in the family of its controls.
  QFont text = font();
  text.setFamilies(SongFont(12, false).families());
  setFont(text);
  MessageBox::SetFont(text);
  DescribeControls();

  CreateParts(session, locator);
  BindEvents();
  // The window's "created" event.
  ShowSearchHint();
}

MainWindow::~MainWindow() {
  // A running search ends, and its thread with it, while everything it fills is still here.
  delete search_;
  search_ = nullptr;
  // Tearing the window down moves the focus and empties the list; none of that may reach a
  // handler of a window that is half destroyed.
  for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

void MainWindow::CreateBanner() {
  bannerPicture_ = new QLabel(this);
  bannerPicture_->setObjectName(QStringLiteral("图片框横幅"));
  bannerPicture_->setGeometry(0, 0, 1000, 90);
  bannerPicture_->setAutoFillBackground(true);
  SetColours(bannerPicture_, QPalette::Window, Qt::white, QPalette::WindowText, Qt::black);

  playerPicture_ =
      MakePicture(QStringLiteral("图片指定快播程序"), QStringLiteral(":/xiyingxia/player.svg"),
                  QRect(116, 0, 64, 64), bannerPicture_);
  playerLink_ = MakeLink(QStringLiteral("文字指定快播程序"), tr("指定快播程序"),
                         QRect(104, 64, 88, 24), bannerPicture_);
  exportLink_ = MakeLink(QStringLiteral("文字导出资源列表"), tr("导出资源列表"),
                         QRect(8, 64, 88, 24), bannerPicture_);
  // Beyond the design: the settings, right of the player's link, where the logo never slides.
  settingsLink_ =
      MakeLink(QStringLiteral("文字设置"), tr("设置"), QRect(196, 64, 40, 24), bannerPicture_);
  exportPicture_ =
      MakePicture(QStringLiteral("图片导出资源列表"), QStringLiteral(":/xiyingxia/export.svg"),
                  QRect(20, 0, 64, 64), bannerPicture_);

  bannerTimer_ = new QTimer(bannerPicture_);
  bannerTimer_->setObjectName(QStringLiteral("时钟官网"));
  bannerTimer_->setInterval(20);

  bannerLine_ = new QLabel(bannerPicture_);
  bannerLine_->setObjectName(QStringLiteral("标签横幅"));
  bannerLine_->setGeometry(-1, 88, 1200, 2);
  bannerLine_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  bannerLine_->setLineWidth(1);

  makerLogo_ = MakePicture(QStringLiteral("图片垣禾软件"), QStringLiteral(":/xiyingxia/logo.svg"),
                           QRect(272, 12, 195, 64), bannerPicture_);
  productLink_ = MakeLink(QStringLiteral("文字软件主页"), tr("软件主页"), QRect(621, 64, 64, 24),
                          bannerPicture_);
  productLink_->setLinkTarget(kProductHomePage);
  productPicture_ =
      MakePicture(QStringLiteral("图片软件主页"), QStringLiteral(":/xiyingxia/product.svg"),
                  QRect(621, 0, 64, 64), bannerPicture_);
}

void MainWindow::CreateFileDialogs() {
  playerDialog_ = new CommonFileDialog(QStringLiteral("通用对话框2"), PlayerProgramDialog(), this);

  FileDialogSettings list;
  list.mode = FileDialogSettings::Mode::Save;
  //: Pairs of a description and its patterns, all separated by "|".
  list.filter = tr("文本文件(*.txt)|*.txt|全部文件(*.*)|*.*");
  list.defaultSuffix = QStringLiteral("txt");
  list.confirmOverwrite = true;
  exportDialog_ = new CommonFileDialog(QStringLiteral("通用对话框1"), list, this);
}

void MainWindow::CreateStatusBar() {
  statusBar_ = new StatusBar(this);
  statusBar_->setObjectName(QStringLiteral("状态条"));
  statusBar_->setFont(SongFont(15, false));
  statusBar_->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
  // The one part is the bar's own message line: it is centred in the full 20 pixels, where a
  // label inside the bar's layout would lose the lower edge of the CJK glyphs.
  statusText_ = tr("右击搜索按钮，可在结果内定位");
  statusBar_->showMessage(statusText_);
}

void MainWindow::CreateSearchRow() {
  searchButton_ = new SearchButton(tr("搜  索 >>"), this);
  searchButton_->setObjectName(QStringLiteral("按钮搜索"));
  searchButton_->setGeometry(9, 97, 159, 32);
  searchButton_->setFont(SongFont(21, true));

  searchEdit_ = new SearchEdit(this);
  searchEdit_->setObjectName(QStringLiteral("编辑框搜索"));
  searchEdit_->setGeometry(176, 97, 536, 32);
  searchEdit_->setFont(SongFont(19, true));
  SetColours(searchEdit_, QPalette::Base, Qt::white, QPalette::Text, Qt::black);
  searchEdit_->setFocusPolicy(Qt::StrongFocus);
}

void MainWindow::CreateResultList() {
  resultModel_ = new ResultListModel(this);
  const QString row = QStringLiteral(":/xiyingxia/row.svg");
  QIcon rowPicture;
  rowPicture.addPixmap(RenderSvg(row, QSize(24, 24), 1.0));
  rowPicture.addPixmap(RenderSvg(row, QSize(24, 24), 2.0));
  resultModel_->SetImages({rowPicture});
  const QString titles[] = {tr("资源"), tr("大小"), tr("演员"), tr("地址"), tr("来源")};
  for (int column = 0; column < ResultListModel::ColumnCount; ++column) {
    resultModel_->SetColumnTitle(column, titles[column]);
  }

  resultList_ = new ResultListView(this);
  resultList_->setObjectName(QStringLiteral("列表框"));
  resultList_->setGeometry(0, 138, 704, 456);
  resultList_->setFont(SongFont(15, false));
  SetColours(resultList_, QPalette::Base, Qt::white, QPalette::Text, Qt::black);
  resultList_->setModel(resultModel_);
  resultList_->setSelectionMode(QAbstractItemView::SingleSelection);
  resultList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  resultList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  resultList_->setIconSize(QSize(24, 24));
  resultList_->setFocusPolicy(Qt::StrongFocus);
  // The height of a report list's row: the picture and a line of text, with a little room.
  resultList_->verticalHeader()->setDefaultSectionSize(
      std::max(24, QFontMetrics(resultList_->font()).height()) + 2);

  QHeaderView* header = resultList_->header();
  // The last column shown ("演员") takes what is left of the width: no empty strip beside it.
  header->setStretchLastSection(true);
  header->setSectionsMovable(false);
  header->setSectionsClickable(true);  // header clicks sort the list
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setMinimumSectionSize(0);
  const int widths[] = {400, 100, 200, 0, 200};
  for (int column = 0; column < ResultListModel::ColumnCount; ++column) {
    header->resizeSection(column, widths[column]);
  }
  resultList_->setColumnHidden(ResultListModel::Address, true);
  // The services' column shows only when several are searched: with one, the designed four.
  resultList_->setColumnHidden(ResultListModel::Sources, true);

  // Hidden until the user asks for it, so that the designed layout stands until then.
  filterBar_ = new FilterBar(this);
}

void MainWindow::DescribeControls() {
  setAccessibleDescription(tr("搜索电影或演员，列出快播资源，双击播放"));
  Describe(bannerPicture_, tr("横幅：指定快播程序、导出资源列表和主页链接"), tr("横幅"));
  Describe(playerPicture_, tr("指定快播主程序，用于双击播放"), tr("指定快播程序"));
  Describe(playerLink_, tr("指定快播主程序，用于双击播放"));
  Describe(exportPicture_, tr("把全部资源地址导出到文本文件"), tr("导出资源列表"));
  Describe(exportLink_, tr("把全部资源地址导出到文本文件"));
  Describe(settingsLink_, tr("打开设置：搜索服务、代理、时限、搜索记录和播放器"));
  Describe(bannerLine_, tr("横幅下的分隔线"), tr("分隔线"));
  Describe(makerLogo_, tr("打开垣禾软件主页"), tr("打开垣禾软件主页"));
  Describe(productLink_, tr("打开本软件主页"));
  Describe(productPicture_, tr("打开本软件主页"), tr("打开软件主页"));
  Describe(searchButton_,
           tr("单击搜索电影或演员，搜索时单击停止；右击在结果内定位下一个相符的资源"));
  // The box has no label beside it; its hint says what goes in.
  Describe(searchEdit_, tr("输入电影或演员名称，回车搜索；可使用通配符 * ? | 在结果内定位"),
           SearchHint());
  Describe(resultList_,
           tr("搜索到的资源：双击或回车播放，右击或 Ctrl+C 复制地址，"
              "菜单键打开资源菜单，Ctrl+F 过滤"),
           tr("资源列表"));
}

void MainWindow::CreateParts(HttpSession& session, PlayerLocator& locator) {
  resultTitle_ = std::make_unique<ResultTitle>(*resultModel_);
  search_ = new SearchController(session, *resultModel_, *resultTitle_, *searchButton_,
                                 *searchEdit_, *this, {}, this);
  search_->ReadSettings(RegistryStore::ForCurrentUser());
  results_ = new ResultListController(*resultModel_, *resultList_, *searchEdit_, *this,
                                      *playerDialog_, *exportDialog_, locator, launcher_, this);
  banner_ = new Banner(*makerLogo_, *settingsLink_, *productPicture_, *bannerTimer_, this);
  history_ = new SearchHistoryController(*searchEdit_,
                                         SearchHistory(RegistryStore::ForCurrentUser()), this);
  filter_ = new ResultFilter(*resultModel_, *filterBar_, *resultTitle_, this);
}

// The event table: every control's event and the handler it runs.
void MainWindow::BindEvents() {
  // The window's own.
  connect(searchEdit_, &SearchEdit::focusGained, this, &MainWindow::HideSearchHint);
  connect(searchEdit_, &SearchEdit::focusLost, this, &MainWindow::ShowSearchHint);
  connect(makerLogo_, &QAbstractButton::clicked, this, &MainWindow::OpenMakerHomePage);
  connect(productPicture_, &QAbstractButton::clicked, this, &MainWindow::OpenProductHomePage);
  connect(bannerTimer_, &QTimer::timeout, banner_, &Banner::MoveBannerLogo);

  // The search.
  connect(searchButton_, &QAbstractButton::clicked, search_,
          &SearchController::SearchButtonClicked);

  // The result list.
  connect(this, &MainWindow::firstActivated, results_, &ResultListController::ReadPlayerPath);
  connect(searchButton_, &SearchButton::rightPressed, results_,
          &ResultListController::LocateInResults);
  connect(resultList_->selectionModel(), &QItemSelectionModel::currentRowChanged, results_,
          &ResultListController::CurrentRowChanged);
  connect(resultList_->selectionModel(), &QItemSelectionModel::selectionChanged, results_,
          &ResultListController::CurrentRowChanged);
  connect(resultList_->header(), &QHeaderView::sectionClicked, results_,
          &ResultListController::ColumnHeaderClicked);
  connect(resultList_, &ResultListView::rightClicked, results_,
          &ResultListController::ListRightClicked);
  connect(resultList_, &ResultListView::listDoubleClicked, results_,
          &ResultListController::ListDoubleClicked);
  connect(playerPicture_, &QAbstractButton::clicked, results_, &ResultListController::ChoosePlayer);
  connect(playerLink_, &LinkLabel::leftPressed, results_, &ResultListController::ChoosePlayer);
  connect(exportPicture_, &QAbstractButton::clicked, results_,
          &ResultListController::ExportAddressList);
  connect(exportLink_, &LinkLabel::leftPressed, results_, &ResultListController::ExportAddressList);

  // Beyond the design: the keyboard, the search history and the result filter.
  connect(searchEdit_, &QLineEdit::returnPressed, searchButton_, &QAbstractButton::click);
  connect(resultList_, &ResultListView::playRequested, results_,
          &ResultListController::ListDoubleClicked);
  connect(resultList_, &ResultListView::copyRequested, results_,
          &ResultListController::ListRightClicked);
  connect(resultList_, &ResultListView::menuRequested, results_,
          &ResultListController::ShowRowMenu);
  connect(search_, &SearchController::searchStarted, this, &MainWindow::KeywordSearched);
  connect(search_, &SearchController::servicesSearched, this, &MainWindow::ShowSourceColumn);
  connect(searchEdit_, &SearchEdit::clearHistoryRequested, history_,
          &SearchHistoryController::Clear);
  auto* find = new QShortcut(QKeySequence::Find, this);
  connect(find, &QShortcut::activated, filter_, &ResultFilter::Open);
  // A new search lists all it finds: the filter goes before the list is emptied.
  connect(search_, &SearchController::searchStarting, filterBar_, &FilterBar::Close);
  connect(settingsLink_, &LinkLabel::leftPressed, this, &MainWindow::OpenSettings);
  auto* settings = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
  connect(settings, &QShortcut::activated, this, &MainWindow::OpenSettings);
  connect(filterBar_, &FilterBar::opened, this, &MainWindow::LayoutMainWindow);
  connect(filterBar_, &FilterBar::closed, this, &MainWindow::LayoutMainWindow);

  banner_->Start();
}

QString MainWindow::StatusText() const {
  return statusBar_->currentMessage();
}

void MainWindow::SetStatusText(const QString& text) {
  statusText_ = text;
  statusBar_->showMessage(text);
}

void MainWindow::ShowTemporary(const QString& text) {
  statusBar_->showMessage(text);
}

void MainWindow::ClearTemporary() {
  statusBar_->showMessage(statusText_);
}

void MainWindow::OpenSettings() {
  if (!SettingsDialog::Run(RegistryStore::ForCurrentUser(), this)) return;
  // OK wrote the file: what the window keeps of it is read anew.
  const RegistryStore store = RegistryStore::ForCurrentUser();
  search_->ReadSettings(store);
  history_->Reload();
  locator_.ReadStoredPath();
}

void MainWindow::ShowSourceColumn(int services) {
  // With several services the sources take room from the name and the actor, so that every
  // column fits the designed width; with one, the designed widths stand.
  const bool several = services > 1;
  QHeaderView* header = resultList_->header();
  header->resizeSection(ResultListModel::Name, several ? 330 : 400);
  header->resizeSection(ResultListModel::Actor, several ? 170 : 200);
  resultList_->setColumnHidden(ResultListModel::Sources, !several);
}

void MainWindow::KeywordSearched(const QString& keyword) {
  // The hint goes out as the keyword when the box shows it, but it is nobody's keyword.
  if (!hintShown_) history_->Remember(keyword);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A search still running ends now; the window closes without waiting for it.
  search_->WindowClosing();
  QWidget::closeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The status bar docks itself to the bottom edge before the controls are laid out.
  statusBar_->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
  LayoutMainWindow();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownBefore_) return;
  shownBefore_ = true;
  // The design gives the outer size; the frame is only known once the window is on screen.
  QTimer::singleShot(0, this, &MainWindow::MatchDesignedOuterSize);
}

void MainWindow::MatchDesignedOuterSize() {
  const QSize frame = frameGeometry().size() - geometry().size();
  if (frame.width() <= 0 && frame.height() <= 0) return;
  resize(kDesignedOuterSize - frame);
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activatedBefore_) {
    activatedBefore_ = true;
    emit firstActivated();
  }
}

}  // namespace xyx
