// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Drives the real main window: its design, the search-box hint, the layout on resize, the
// banner logo and the home-page links.

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/results/player_locator.h"
#include "core/web/http_session.h"
#include "gui/app/banner.h"
#include "gui/app/controls.h"
#include "gui/app/home_pages.h"
#include "gui/app/main_window.h"
#include "gui/platform/common_file_dialog.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/shell.h"
#include "gui/results/result_list_view.h"
#include "window_fixture.h"
#include "window_test_main.h"

namespace xyx {

// init opens the window and waits for its outer frame to reach the designed place; cleanup closes
// it, so each test starts from a new window.
class MainWindowTest : public QObject, private WindowFixture {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void initialState();
  void designedControls_data();
  void designedControls();
  void fileDialogSettings();

  void hintGoesOnFocusAndReturnsOnlyWhenEmpty();
  void typedHintTextIsKeptAsText();

  void layoutFollowsSize_data();
  void layoutFollowsSize();

  void bannerTurningPoints_data();
  void bannerTurningPoints();
  void timerMovesLogoRight();

  void linksOpenTheirAddresses_data();
  void linksOpenTheirAddresses();

 private:
  void ResizeAndWait(QSize size);
};

void MainWindowTest::init() {
  OpenWindow();
  // The outer size is matched once the frame is known.
  QTRY_COMPARE(window_->frameGeometry(), QRect(50, 50, 831, 572));
}

void MainWindowTest::cleanup() {
  CloseWindow();
}

void MainWindowTest::ResizeAndWait(QSize size) {
  window_->resize(size);
  // QTRY_COMPARE keeps polling until the window system has applied the new size, since a shown
  // top-level window may resize later than the call.
  QTRY_COMPARE(window_->size(), size);
}

void MainWindowTest::initialState() {
  QCOMPARE(window_->objectName(), QStringLiteral("窗口"));
  QCOMPARE(window_->windowTitle(), QStringLiteral("垣禾·析影匣 v1.21"));
  // The frame of 831 by 572 includes the window decorations, so the client size cw by ch is read
  // back below rather than assumed.
  QCOMPARE(window_->frameGeometry(), QRect(50, 50, 831, 572));
  // Laid out for the first show: the size-dependent places follow the client area.
  const int cw = window_->width();
  const int ch = window_->height();
  // The list starts at y 138, under the search row, and stops 20 pixels short of the bottom, where
  // the status bar sits at ch - 20; its height is ch - 158.
  QCOMPARE(Find<QWidget>("列表框")->geometry(), QRect(0, 138, cw, ch - 138 - 20));
  // The edit starts at x 176 and keeps 10 pixels free on the right: width cw - 176 - 10.
  QCOMPARE(Find<QWidget>("编辑框搜索")->geometry(), QRect(176, 97, cw - 186, 32));
  // The home picture and its link share the column 84 pixels in from the right edge, the link just
  // below the 64-pixel picture.
  QCOMPARE(Find<QWidget>("图片软件主页")->geometry(), QRect(cw - 84, 0, 64, 64));
  QCOMPARE(Find<QWidget>("文字软件主页")->geometry(), QRect(cw - 84, 64, 64, 24));
  // The banner is 90 high and as wide as the frame, 831, not cw; its 2-pixel line takes its last
  // two rows at y 88.
  QCOMPARE(Find<QWidget>("图片框横幅")->geometry(), QRect(0, 0, 831, 90));
  QCOMPARE(Find<QWidget>("标签横幅")->geometry(), QRect(-1, 88, 831, 2));
  QCOMPARE(Find<QWidget>("状态条")->geometry(), QRect(0, ch - 20, cw, 20));

  auto* list = Find<ResultListView>("列表框");
  QVERIFY(list);
  QCOMPARE(list->model()->rowCount(), 0);
  QCOMPARE(list->CurrentRow(), -1);
  const QString titles[] = {"资源", "大小", "演员", "地址"};
  // Only columns 0 and 1 are compared exactly in the loop; column 2 stretches, and column 3 has a
  // title but is hidden.
  const int widths[] = {400, 100, 200};
  for (int column = 0; column < 4; ++column) {
    QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
    if (column < 2) QCOMPARE(list->header()->sectionSize(column), widths[column]);
  }
  // The last column shown takes the rest of the width, at least its designed 200 here: no
  // empty strip beside it.
  QVERIFY(list->header()->sectionSize(2) >= widths[2]);
  // The three shown sections add up exactly to the viewport width, so no empty strip is left.
  QCOMPARE(list->header()->sectionSize(0) + list->header()->sectionSize(1) +
               list->header()->sectionSize(2),
           list->viewport()->width());
  QVERIFY(list->isColumnHidden(3));
  QVERIFY(!list->isColumnHidden(0));
  QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
  QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
  QCOMPARE(list->iconSize(), QSize(24, 24));

  QCOMPARE(window_->StatusText(), QStringLiteral("右击搜索按钮，可在结果内定位"));
  QCOMPARE(Find<SearchButton>("按钮搜索")->text(), QStringLiteral("搜  索 >>"));

  auto* edit = Find<SearchEdit>("编辑框搜索");
  QCOMPARE(edit->text(), QStringLiteral("这里输入电影或演员名称"));
  // Without focus the edit shows the hint in italic and in grey 128,128,128.
  QVERIFY(edit->font().italic());
  QCOMPARE(edit->palette().color(QPalette::Text), QColor(128, 128, 128));
  QVERIFY(!edit->hasFocus());

  auto* timer = Find<QTimer>("时钟官网");
  QVERIFY(timer);
  // The banner timer fires every 20 ms and the logo starts out moving right.
  QCOMPARE(timer->interval(), 20);
  QVERIFY(timer->isActive());
  QCOMPARE(window_->banner()->movingLeft(), false);
}

// Each control's parent, place (where it does not follow the window's size), text and font.
void MainWindowTest::designedControls_data() {
  // An empty text skips the text check, a font size of 0 the font check, and a null QRect the
  // place check.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("parentName");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("fontPixels");
  QTest::addColumn<bool>("bold");

  const QString banner = QStringLiteral("图片框横幅");
  const QString window = QStringLiteral("窗口");
  QTest::newRow("player picture") << "图片指定快播程序" << banner << QRect(116, 0, 64, 64) << ""
                                  << 0 << false;
  QTest::newRow("player link") << "文字指定快播程序" << banner << QRect(104, 64, 88, 24)
                               << "指定快播程序" << 12 << false;
  QTest::newRow("export link") << "文字导出资源列表" << banner << QRect(8, 64, 88, 24)
                               << "导出资源列表" << 12 << false;
  QTest::newRow("export picture") << "图片导出资源列表" << banner << QRect(20, 0, 64, 64) << "" << 0
                                  << false;
  QTest::newRow("banner line") << "标签横幅" << banner << QRect() << "" << 0 << false;
  QTest::newRow("maker logo") << "图片垣禾软件" << banner << QRect(272, 12, 195, 64) << "" << 0
                              << false;
  QTest::newRow("home link") << "文字软件主页" << banner << QRect() << "软件主页" << 12 << false;
  QTest::newRow("home picture") << "图片软件主页" << banner << QRect() << "" << 0 << false;
  QTest::newRow("banner") << "图片框横幅" << window << QRect() << "" << 0 << false;
  QTest::newRow("search button") << "按钮搜索" << window << QRect(9, 97, 159, 32) << "搜  索 >>"
                                 << 21 << true;
  QTest::newRow("search box") << "编辑框搜索" << window << QRect() << "这里输入电影或演员名称" << 19
                              << true;
  QTest::newRow("list") << "列表框" << window << QRect() << "" << 15 << false;
  QTest::newRow("status bar") << "状态条" << window << QRect() << "" << 15 << false;
}

void MainWindowTest::designedControls() {
  QFETCH(QString, name);
  QFETCH(QString, parentName);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  QFETCH(int, fontPixels);
  QFETCH(bool, bold);

  // findChild searches recursively, so controls inside the banner are found from the window.
  auto* control = window_->findChild<QWidget*>(name);
  QVERIFY2(control, qPrintable(name));
  QCOMPARE(control->parentWidget()->objectName(), parentName);
  if (!geometry.isNull()) QCOMPARE(control->geometry(), geometry);
  if (auto* label = qobject_cast<QLabel*>(control); label && !text.isEmpty()) {
    QCOMPARE(label->text(), text);
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control); button && !text.isEmpty()) {
    QCOMPARE(button->text(), text);
  }
  if (auto* picture = qobject_cast<PictureButton*>(control)) {
    QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
    // The picture's SVG resource must render at the control's size; a missing or broken resource
    // gives a null image.
    QVERIFY(!RenderSvg(picture->pictureResource(), picture->size()).isNull());
  }
  if (fontPixels != 0) {
    // Only the first font family is compared; the size is in pixels, not points.
    QCOMPARE(control->font().families().value(0), QStringLiteral("宋体"));
    QCOMPARE(control->font().pixelSize(), fontPixels);
    QCOMPARE(control->font().bold(), bold);
  }
}

void MainWindowTest::fileDialogSettings() {
  auto* player = Find<CommonFileDialog>("通用对话框2");
  QVERIFY(player);
  // The player dialog opens an existing file, while the export list's dialog saves, with a txt
  // suffix and a check before overwriting.
  QCOMPARE(player->settings().mode, FileDialogSettings::Mode::Open);
  QCOMPARE(player->settings().title, QStringLiteral("指定快播主程序文件，用于双击播放快播资源"));
  QCOMPARE(player->settings().filter,
           QStringLiteral("快播主程序(QvodPlayer.exe)|QvodPlayer.exe|程序文件|*.exe|全部文件|*.*"));
  QCOMPARE(player->settings().filterIndex, 0);
  QCOMPARE(player->settings().initialDirectory, QStringLiteral("C:\\Program Files\\QvodPlayer"));
  QVERIFY(player->settings().fileMustExist);

  auto* list = Find<CommonFileDialog>("通用对话框1");
  QVERIFY(list);
  QCOMPARE(list->settings().mode, FileDialogSettings::Mode::Save);
  QVERIFY(list->settings().title.isEmpty());
  QCOMPARE(list->settings().filter, QStringLiteral("文本文件(*.txt)|*.txt|全部文件(*.*)|*.*"));
  QCOMPARE(list->settings().defaultSuffix, QStringLiteral("txt"));
  QVERIFY(list->settings().confirmOverwrite);

  // The test hook answers instead of a dialog and sees the settings it was shown with.
  FileDialog::instance()->setNextFileName(QStringLiteral("/tmp/QvodPlayer.exe"));
  // Show returns true when a name came back and keeps it in fileName; the empty next name below
  // counts as cancelled, so Show returns false and fileName stays empty.
  QVERIFY(player->Show(window_.get()));
  QCOMPARE(player->fileName(), QStringLiteral("/tmp/QvodPlayer.exe"));
  QCOMPARE(FileDialog::instance()->lastSettings()->title, player->settings().title);
  FileDialog::instance()->setNextFileName(QString());
  QVERIFY(!list->Show(window_.get()));
  QVERIFY(list->fileName().isEmpty());
  // The hooks are cleared so the answers set here do not carry into another test.
  FileDialog::instance()->resetHooks();
}

void MainWindowTest::hintGoesOnFocusAndReturnsOnlyWhenEmpty() {
  auto* edit = Find<SearchEdit>("编辑框搜索");
  auto* button = Find<SearchButton>("按钮搜索");
  // Focus changes only arrive in an active window; without this, setFocus would leave hasFocus
  // false.
  QApplication::setActiveWindow(window_.get());
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));

  // The hint state: italic, the hint's text, grey.
  const auto showsHint = [edit] {
    return edit->font().italic() && edit->text() == QStringLiteral("这里输入电影或演员名称") &&
           edit->palette().color(QPalette::Text) == QColor(128, 128, 128);
  };
  // The editing state: not italic, bold, black text.
  const auto editing = [edit](const QString& text) {
    return !edit->font().italic() && edit->text() == text &&
           edit->palette().color(QPalette::Text) == QColor(0, 0, 0) && edit->font().bold();
  };

  QVERIFY(showsHint());
  // Focusing clears the hint at once, leaving an empty, bold box.
  edit->setFocus();
  QTRY_VERIFY(edit->hasFocus());
  QVERIFY(editing(QString()));

  QTest::keyClicks(edit, QStringLiteral("abc"));
  // Leaving with typed text keeps the text, with no hint put back.
  button->setFocus();
  QTRY_VERIFY(button->hasFocus());
  QVERIFY(editing(QStringLiteral("abc")));

  edit->setFocus();
  QTRY_VERIFY(edit->hasFocus());
  QVERIFY(editing(QStringLiteral("abc")));
  // Emptied and then left, the box shows the hint again.
  edit->clear();
  button->setFocus();
  QTRY_VERIFY(button->hasFocus());
  QVERIFY(showsHint());
}

// Typing exactly the hint's words keeps them as real text: on refocus they are neither cleared nor
// italic, so the hint state does not depend on comparing the text.
void MainWindowTest::typedHintTextIsKeptAsText() {
  auto* edit = Find<SearchEdit>("编辑框搜索");
  auto* button = Find<SearchButton>("按钮搜索");
  QApplication::setActiveWindow(window_.get());
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));

  edit->setFocus();
  QTRY_VERIFY(edit->hasFocus());
  const QString hintText = QStringLiteral("这里输入电影或演员名称");
  edit->setText(hintText);
  button->setFocus();
  QTRY_VERIFY(button->hasFocus());
  edit->setFocus();
  QTRY_VERIFY(edit->hasFocus());
  QCOMPARE(edit->text(), hintText);
  QVERIFY(!edit->font().italic());
}

void MainWindowTest::layoutFollowsSize_data() {
  // The delta is added to the window's size; a negative width shrinks it.
  QTest::addColumn<QSize>("delta");
  QTest::newRow("wider") << QSize(137, 0);
  QTest::newRow("taller") << QSize(0, 91);
  QTest::newRow("both") << QSize(50, 40);
  QTest::newRow("narrower") << QSize(-100, 0);
}

void MainWindowTest::layoutFollowsSize() {
  QFETCH(QSize, delta);
  auto* list = Find<QWidget>("列表框");
  auto* edit = Find<QWidget>("编辑框搜索");
  auto* banner = Find<QWidget>("图片框横幅");
  auto* line = Find<QWidget>("标签横幅");
  auto* homePicture = Find<QWidget>("图片软件主页");
  auto* homeLink = Find<QWidget>("文字软件主页");
  auto* button = Find<QWidget>("按钮搜索");
  auto* logo = Find<QWidget>("图片垣禾软件");
  // The banner timer is stopped so the logo stays put while places are compared.
  Find<QTimer>("时钟官网")->stop();

  const QRect listBefore = list->geometry();
  const QRect editBefore = edit->geometry();
  const QRect homeBefore = homePicture->geometry();
  const QRect buttonBefore = button->geometry();
  const QRect logoBefore = logo->geometry();

  ResizeAndWait(window_->size() + delta);

  // The list grows both ways, the edit only in width, the home picture shifts right by the added
  // width, and the button and logo keep their places.
  QCOMPARE(list->geometry(), listBefore.adjusted(0, 0, delta.width(), delta.height()));
  QCOMPARE(edit->geometry(), editBefore.adjusted(0, 0, delta.width(), 0));
  QCOMPARE(homePicture->geometry(), homeBefore.translated(delta.width(), 0));
  QCOMPARE(homeLink->x(), homePicture->x());
  QCOMPARE(homeLink->y(), 64);
  // The banner and its line follow the frame's width, not the client width.
  QCOMPARE(banner->width(), window_->frameGeometry().width());
  QCOMPARE(line->width(), window_->frameGeometry().width());
  QCOMPARE(banner->height(), 90);
  QCOMPARE(button->geometry(), buttonBefore);
  QCOMPARE(logo->geometry(), logoBefore);
}

void MainWindowTest::bannerTurningPoints_data() {
  QTest::addColumn<int>("homeLeft");
  QTest::addColumn<int>("rightTurn");
  // The right turning point is the home picture's left edge less 214: 621 - 214 = 407 at the
  // designed place.
  QTest::newRow("designed place") << 621 << 407;
  QTest::newRow("wider window") << 900 << 900 - 214;
  QTest::newRow("narrow window") << 500 << 500 - 214;
}

// Records the logo's place after each step and checks that it reverses exactly at the bounds,
// holding each end for one step.
void MainWindowTest::bannerTurningPoints() {
  QFETCH(int, homeLeft);
  QFETCH(int, rightTurn);
  Find<QTimer>("时钟官网")->stop();
  auto* logo = Find<QWidget>("图片垣禾软件");
  auto* home = Find<QWidget>("图片软件主页");
  // Moving the home picture sets the bound at which the logo turns back left.
  home->move(homeLeft, home->y());
  QCOMPARE(logo->x(), 272);

  QList<int> turns;
  int minimum = logo->x();
  int maximum = logo->x();
  Banner* banner = window_->banner();
  bool wasLeft = banner->movingLeft();
  // The loop stops after four turns, two each way, or after 2000 steps if the logo never turns.
  for (int step = 0; step < 2000 && turns.size() < 4; ++step) {
    banner->MoveBannerLogo();
    minimum = std::min(minimum, logo->x());
    maximum = std::max(maximum, logo->x());
    // A turn is recorded at the logo's place on the step where the direction flips.
    if (banner->movingLeft() != wasLeft) {
      turns.append(logo->x());
      wasLeft = banner->movingLeft();
    }
  }
  // The logo turns 20 pixels (less the step that held it) short of its left neighbour, the
  // settings link right of the player's link, and never crosses it.
  auto* settings = Find<QWidget>("文字设置");
  // geometry().right() is the last pixel column, left + width - 1; the settings link's right edge
  // at 235 puts the turn at 255.
  const int leftTurn = settings->geometry().right() + 20;
  QCOMPARE(leftTurn, 255);
  // The logo starts at 272 moving right, so the first turn is the right one.
  QCOMPARE(turns, (QList<int>{rightTurn, leftTurn, rightTurn, leftTurn}));
  // The extremes equal the turning points, so the logo never passes either bound.
  QCOMPARE(minimum, leftTurn);
  QCOMPARE(maximum, rightTurn);
  QCOMPARE(logo->y(), 12);
}

void MainWindowTest::timerMovesLogoRight() {
  auto* logo = Find<QWidget>("图片垣禾软件");
  const int start = logo->x();
  // This relies on the running 20 ms timer; QTRY_VERIFY polls until the logo has moved at least 3
  // pixels or the wait times out.
  QTRY_VERIFY(logo->x() >= start + 3);
  QCOMPARE(window_->banner()->movingLeft(), false);
}

void MainWindowTest::linksOpenTheirAddresses_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("opened");
  // The maker logo and both home-page controls open web addresses; the player and export links
  // open dialogs and no address.
  QTest::newRow("maker logo") << "图片垣禾软件" << QStringList{kMakerHomePage};
  QTest::newRow("home picture") << "图片软件主页" << QStringList{kProductHomePage};
  QTest::newRow("home link") << "文字软件主页" << QStringList{kProductHomePage};
  QTest::newRow("player link") << "文字指定快播程序" << QStringList{};
  QTest::newRow("export link") << "文字导出资源列表" << QStringList{};
}

void MainWindowTest::linksOpenTheirAddresses() {
  QFETCH(QString, name);
  QFETCH(QStringList, opened);
  Find<QTimer>("时钟官网")->stop();
  auto* control = window_->findChild<QWidget*>(name);
  QVERIFY(control);
  auto* link = qobject_cast<LinkLabel*>(control);
  std::unique_ptr<QSignalSpy> pressed;
  // The player and export links open their file dialogs: answer them as cancelled.
  FileDialog::instance()->setNextFileName(QString());
  // The spy exists only when the control is a LinkLabel; pictures are checked only by the
  // addresses they open.
  if (link) pressed = std::make_unique<QSignalSpy>(link, &LinkLabel::leftPressed);

  QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  // Compared with the addresses the shell was asked to open, which must be exactly the expected
  // list.
  QCOMPARE(Shell::openedUrls(), opened);
  if (link) {
    QCOMPARE(pressed->count(), 1);
    // A right click neither emits leftPressed nor opens another address.
    QTest::mouseClick(control, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(pressed->count(), 1);
    QCOMPARE(Shell::openedUrls(), opened);
  }
}

}  // namespace xyx

XIYINGXIA_WINDOW_TEST_MAIN(xyx::MainWindowTest)
#include "main_window_test.moc"
