// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window in the language of the locale it runs in: which language a locale asks for, the
// texts the window then shows, that each fits the place designed for it, and the texts as
// written when a translation is missing or damaged. The program runs in each locale.

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <map>
#include <optional>

#include "gui/platform/translations.h"
#include "gui/results/result_title.h"
#include "window_fixture.h"
#include "window_test_main.h"

namespace xyx {

namespace {

// What the window shows in each language.
struct Texts {
  // The fields follow the order of the braced lists in Expected; titles hold the four column
  // titles, in column order.
  QString idle, searching, status, hint, player, exportList, homePage, settings;
  QString titles[4];
  QString searchingTitle, foundTitle;  // the latter with 1234 rows
  QString qtOk;                        // Qt's own
};

// SimplifiedChinese breaks out of the switch to the texts as written, and so would any value the
// switch does not list.
Texts Expected(Language language) {
  switch (language) {
    case Language::TraditionalChinese:
      return {"搜  尋 >>",
              "停止搜尋",
              "右擊搜尋按鈕，可在結果內定位",
              "在這裡輸入電影或演員名稱",
              "指定快播程式",
              "匯出資源清單",
              "軟體首頁",
              "設定",
              {"資源", "大小", "演員", "位址"},
              "資源 >> 正在搜尋中..",
              "資源 >> 已找到 1234 筆快播資源(按兩下自動播放)",
              "確定"};
    case Language::English:
      return {"Search >>",
              "Stop",
              "Right-click the search button to find within the results",
              "Type a film or an actor",
              "Set player",
              "Export list",
              "Website",
              "Setup",
              {"Resource", "Size", "Actor", "Address"},
              "Resource >> Searching..",
              "Resource >> 1234 found (double-click plays)",
              "OK"};
    case Language::SimplifiedChinese:
      break;
  }
  // These are the texts the program is written with, the ones that stay when no translation loads.
  return {"搜  索 >>",
          "停止搜索",
          "右击搜索按钮，可在结果内定位",
          "这里输入电影或演员名称",
          "指定快播程序",
          "导出资源列表",
          "软件主页",
          "设置",
          {"资源", "大小", "演员", "地址"},
          "资源 >> 正在搜索中..",
          "资源 >> 已找到 1234 条快播资源(双击自动播放)",
          "确定"};
}

}  // namespace

// init builds a fresh window before every test and cleanup closes it, so each test starts from a
// newly built window in the current language.
class LanguageTest : public QObject, private WindowFixture {
  Q_OBJECT

 private slots:
  void init() { OpenWindow(); }
  void cleanup() { CloseWindow(); }

  void localeNamesAskForALanguage();
  void theEnvironmentIsReadAsGettextReadsIt();
  void theWindowShowsItsLanguage();
  void everyTextFitsItsDesignedPlace();
  void aMissingOrDamagedTranslationKeepsTheWrittenTexts();

 private:
  // Column 0's title after a search that found 1234 rows.
  QString FoundTitle() {
    // ResultTitle writes into the model's column 0 title; SearchEnded(1234) replaces it with the
    // found text holding that count.
    ResultTitle title(*Model());
    title.SearchEnded(1234);
    return Model()->ColumnTitle(0);
  }
};

void LanguageTest::localeNamesAskForALanguage() {
  using enum Language;
  // Language and territory decide: zh_TW, zh_HK, zh_MO and the Hant script give Traditional, other
  // zh names give Simplified, regardless of case ("ZH_cn"); a codeset after "." or a modifier
  // after "@" does not matter. C, POSIX, other languages and empty, malformed or non-ASCII names
  // give no language.
  const std::pair<const char*, std::optional<Language>> cases[] = {
      {"zh_TW", TraditionalChinese},
      {"zh_TW.UTF-8", TraditionalChinese},
      {"zh_TW.Big5", TraditionalChinese},
      {"zh_HK.Big5-HKSCS", TraditionalChinese},
      {"zh_MO", TraditionalChinese},
      {"zh-Hant-TW", TraditionalChinese},
      {"zh_Hant", TraditionalChinese},
      {"zh_CN.GB18030", SimplifiedChinese},
      {"zh_SG.UTF-8", SimplifiedChinese},
      {"zh", SimplifiedChinese},
      {"ZH_cn", SimplifiedChinese},
      {"en_US.UTF-8@euro", English},
      {"en_GB", English},
      {"en", English},
      {"de_DE.UTF-8", std::nullopt},
      {"C", std::nullopt},
      {"C.UTF-8", std::nullopt},
      {"POSIX", std::nullopt},
      {"", std::nullopt},
      {"_", std::nullopt},
      {"@.", std::nullopt},
      {"z", std::nullopt},
      {"中文_TW", std::nullopt},
      {"\xff\xfe", std::nullopt},
      {"english", std::nullopt},
  };
  for (const auto& [locale, language] : cases) {
    // QVERIFY2 prints the locale name that failed.
    QVERIFY2(LanguageOfLocale(locale) == language, locale);
  }
}

void LanguageTest::theEnvironmentIsReadAsGettextReadsIt() {
  using enum Language;
  using Environment = std::map<std::string, std::string>;
  // The order is LC_ALL, then LC_MESSAGES, then LANG, with an empty value counting as unset; any
  // choice without a translation falls back to Simplified Chinese. Worked case: LANG en_US with
  // LANGUAGE "de:zh_TW:en" skips de, which has no translation, and takes zh_TW ahead of LANG's
  // English; LC_ALL=C makes LANGUAGE ignored.
  const std::pair<Environment, Language> cases[] = {
      {{}, SimplifiedChinese},
      {{{"LANG", "zh_TW.UTF-8"}}, TraditionalChinese},
      {{{"LANG", "en_US.UTF-8"}}, English},
      {{{"LANG", "de_DE.UTF-8"}}, SimplifiedChinese},
      {{{"LANG", "garbage!"}}, SimplifiedChinese},
      {{{"LANG", "C.UTF-8"}}, SimplifiedChinese},
      // The first that is set decides.
      {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_TW"}, {"LANG", "zh_CN"}}, English},
      {{{"LC_MESSAGES", "zh_HK"}, {"LANG", "en_US"}}, TraditionalChinese},
      {{{"LC_ALL", ""}, {"LANG", "en_GB"}}, English},
      // LANGUAGE's first entry that has a translation goes first, except in the C locale.
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:zh_TW:en"}}, TraditionalChinese},
      {{{"LANG", "zh_TW.UTF-8"}, {"LANGUAGE", "de:fr"}}, TraditionalChinese},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en::"}}, English},
      {{{"LC_ALL", "C"}, {"LANGUAGE", "en"}}, SimplifiedChinese},
  };
  for (const auto& [environment, language] : cases) {
    // ChooseLanguage gets a lookup instead of the real environment; a name not in the map reads as
    // an empty string, the same as a variable set to "".
    const Language chosen = ChooseLanguage([&environment](const char* name) {
      const auto found = environment.find(name);
      return found == environment.end() ? std::string() : found->second;
    });
    QCOMPARE(chosen, language);
  }
}

void LanguageTest::theWindowShowsItsLanguage() {
  // The expected texts follow whatever locale this process runs in, so the same test holds in each
  // locale.
  const Texts want = Expected(LanguageFromEnvironment());
  QCOMPARE(Button()->text(), want.idle);
  QCOMPARE(window_->StatusText(), want.status);
  QCOMPARE(Edit()->text(), want.hint);
  // The labels are found by object names that stay Chinese in every language; only their texts
  // change.
  QCOMPARE(Find<QLabel>("文字指定快播程序")->text(), want.player);
  QCOMPARE(Find<QLabel>("文字导出资源列表")->text(), want.exportList);
  QCOMPARE(Find<QLabel>("文字软件主页")->text(), want.homePage);
  QCOMPARE(Find<QLabel>("文字设置")->text(), want.settings);
  for (int column = 0; column < 4; ++column) {
    QCOMPARE(Model()->ColumnTitle(column), want.titles[column]);
  }
  QCOMPARE(SearchController::SearchingCaption(), want.searching);
  ResultTitle title(*Model());
  // SearchStarted rewrites column 0's title to the searching text; FoundTitle then uses a second
  // ResultTitle on the same model.
  title.SearchStarted();
  QCOMPARE(Model()->ColumnTitle(0), want.searchingTitle);
  QCOMPARE(FoundTitle(), want.foundTitle);
  // A standard Qt button checks that Qt's own translation is loaded alongside the program's.
  QDialogButtonBox box(QDialogButtonBox::Ok);
  QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), want.qtOk);
}

// Widths are measured with each widget's own font, so a translation that would be clipped fails
// here and names the text.
void LanguageTest::everyTextFitsItsDesignedPlace() {
  // A link's text fits its label, the caption its button.
  for (const char* name : {"文字指定快播程序", "文字导出资源列表", "文字软件主页", "文字设置"}) {
    const auto* link = Find<QLabel>(name);
    QVERIFY2(link->fontMetrics().horizontalAdvance(link->text()) <= link->contentsRect().width(),
             qPrintable(link->text()));
  }
  for (const QString& caption :
       {SearchController::IdleCaption(), SearchController::SearchingCaption(),
        SearchController::StoppingCaption()}) {
    // Room for the button's frame on either side.
    QVERIFY2(Button()->fontMetrics().horizontalAdvance(caption) <= Button()->width() - 16,
             qPrintable(caption));
  }
  // The hint must be strictly narrower than the edit's contents area.
  QVERIFY(Edit()->fontMetrics().horizontalAdvance(Edit()->text()) < Edit()->contentsRect().width());
  // The titles fit their columns, column 0's after a search too.
  QHeaderView* header = List()->header();
  const auto fits = [header](const QString& title, int column) {
    // A header title must fit its section with 12 pixels to spare; column 3 is hidden, so only
    // columns 0 to 2 are checked.
    return header->fontMetrics().horizontalAdvance(title) + 12 <= header->sectionSize(column);
  };
  // Column 0 is checked with the found title, the longest it shows.
  QVERIFY2(fits(FoundTitle(), 0), qPrintable(FoundTitle()));
  for (int column = 1; column < 3; ++column) {
    QVERIFY(fits(Model()->ColumnTitle(column), column));
  }
  const QStatusBar* status = Find<QStatusBar>("状态条");
  // The status text must leave more than 30 pixels of the status bar free.
  QVERIFY(status->fontMetrics().horizontalAdvance(window_->StatusText()) < status->width() - 30);
}

void LanguageTest::aMissingOrDamagedTranslationKeepsTheWrittenTexts() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  QFile damaged(folder.filePath(QStringLiteral("xiyingxia_en.qm")));
  QVERIFY(damaged.open(QIODevice::WriteOnly));
  // The magic number of a translation file, then nothing that makes sense.
  damaged.write(QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd") + QByteArray(64, '\xff'));
  damaged.close();
  auto& app = *QCoreApplication::instance();
  // The folder holds only the damaged English file: the program translation is not installed and
  // the caption stays as written.
  InstalledTranslations installed = InstallTranslations(app, Language::English, folder.path());
  QVERIFY(!installed.program);
  QCOMPARE(SearchController::IdleCaption(), QStringLiteral("搜  索 >>"));
  // From a folder that does not exist the program translation fails too, yet Qt's own translation
  // still installs, since it does not depend on that folder.
  installed = InstallTranslations(app, Language::TraditionalChinese,
                                  folder.filePath(QStringLiteral("none")));
  QVERIFY(!installed.program);
  QVERIFY(installed.qt);
  QCOMPARE(SearchController::IdleCaption(), QStringLiteral("搜  索 >>"));
  // The ones built in are there for every language, and Qt's too.
  for (const Language language :
       {Language::SimplifiedChinese, Language::TraditionalChinese, Language::English}) {
    // With no folder given, the translations built into the program are used, and each one loads
    // for its language.
    installed = InstallTranslations(app, language);
    QVERIFY(installed.program);
    QVERIFY(installed.qt);
    QCOMPARE(SearchController::IdleCaption(), Expected(language).idle);
  }
  // Installed translations are application-wide, so the environment's language is put back for the
  // tests that follow.
  InstallTranslations(app, LanguageFromEnvironment());
}

}  // namespace xyx

XIYINGXIA_WINDOW_TEST_MAIN(xyx::LanguageTest)
#include "language_test.moc"
