// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>
#include <memory>
#include <vector>

namespace xyx {

namespace {

// The translators installed here, known by name so that a second choice replaces them.
const auto kProgramTranslator = QStringLiteral("xiyingxia-translation");
// InstallTranslations finds translators it installed earlier by these object names and removes
// them.
const auto kQtTranslator = QStringLiteral("qtbase-translation");

// An empty text is not letters, so it gives false.
bool IsAsciiLetters(std::string_view text) {
  for (const char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return !text.empty();
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The locale's name without its codeset and modifier: "zh_TW" of "zh_TW.Big5@x".
std::string_view LocaleName(std::string_view locale) {
  // With neither '.' nor '@' present, find_first_of gives npos and the whole text is kept. For
  // example, "en_US.UTF-8@euro" gives "en_US".
  return locale.substr(0, locale.find_first_of(".@"));
}

// "C.UTF-8" reduces to "C", so it also counts as no language.
bool NoLanguage(std::string_view locale) {
  const std::string_view name = LocaleName(locale);
  return name.empty() || name == "C" || name == "POSIX";
}

// When loading fails, the unique_ptr deletes the translator and nothing is installed. On success
// the application becomes its parent, so it lives until the application ends or a later
// InstallTranslations deletes it.
bool Load(QCoreApplication& app, const QString& objectName, const QString& path) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(path)) return false;
  translator->setObjectName(objectName);
  translator->setParent(&app);
  QCoreApplication::installTranslator(translator.release());
  return true;
}

}  // namespace

std::optional<Language> LanguageOfLocale(std::string_view locale) {
  std::vector<std::string> parts;
  std::string_view rest = LocaleName(locale);
  // At least one part is always pushed, so front() below always has an element. Example:
  // "zh-Hant-TW" gives "zh", "hant", "tw".
  while (true) {
    const std::size_t cut = rest.find_first_of("_-");
    parts.push_back(Lower(rest.substr(0, cut)));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  const std::string& language = parts.front();
  // A first part that is not two or three ASCII letters gives nothing. This covers "", "C" and
  // "POSIX".
  if (language.size() < 2 || language.size() > 3 || !IsAsciiLetters(language)) return std::nullopt;
  if (language == "en") return Language::English;
  if (language != "zh") return std::nullopt;
  // Every part after the language is checked, so a country or a script in any position counts.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == "tw" || part == "hk" || part == "mo" || part == "hant") {
      return Language::TraditionalChinese;
    }
  }
  return Language::SimplifiedChinese;
}

Language ChooseLanguage(const std::function<std::string(const char* name)>& variable) {
  std::string locale;
  // The first variable that is not empty wins. When all of them are empty, the locale stays empty
  // and the check below gives Simplified Chinese.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = variable(name);
    if (!locale.empty()) break;
  }
  // The C locale asks for the texts as written, whatever LANGUAGE says.
  if (NoLanguage(locale)) return Language::SimplifiedChinese;
  const std::string list = variable("LANGUAGE");
  std::string_view preferred = list;
  // Entries are tried in order. Example: "fr:en_GB:zh_TW" skips "fr" and returns English. Empty
  // entries give nothing and are passed over, and a trailing ':' leaves an empty rest that ends
  // the loop.
  while (!preferred.empty()) {
    const std::size_t colon = preferred.find(':');
    if (const auto language = LanguageOfLocale(preferred.substr(0, colon))) return *language;
    if (colon == std::string_view::npos) break;
    preferred.remove_prefix(colon + 1);
  }
  // When no LANGUAGE entry fits, the locale itself decides. A locale without a translation, such
  // as "de_DE", falls back to Simplified Chinese.
  return LanguageOfLocale(locale).value_or(Language::SimplifiedChinese);
}

Language LanguageFromEnvironment() {
  return ChooseLanguage([](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  });
}

QString LanguageCode(Language language) {
  switch (language) {
    case Language::TraditionalChinese:
      return QStringLiteral("zh_TW");
    case Language::English:
      return QStringLiteral("en");
    case Language::SimplifiedChinese:
      break;
  }
  // Simplified Chinese breaks out of the switch to reach this return, as does any value not
  // listed.
  return QStringLiteral("zh_CN");
}

InstalledTranslations InstallTranslations(QCoreApplication& app, Language language,
                                          const QString& programFolder, const QString& qtFolder) {
  // Only direct children of the application with one of the two names are removed. Translators
  // installed under other names stay in place.
  for (QTranslator* old : app.findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (old->objectName() != kProgramTranslator && old->objectName() != kQtTranslator) continue;
    QCoreApplication::removeTranslator(old);
    delete old;
  }
  const QString code = LanguageCode(language);
  // ":/i18n" is a Qt resource path, so by default the file is built into the program.
  const QString program = programFolder.isEmpty() ? QStringLiteral(":/i18n") : programFolder;
  const QString qt =
      qtFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : qtFolder;
  InstalledTranslations installed;
  // The path is made as folder, "/xiyingxia_", code and ".qm". For example, English with no folder
  // gives ":/i18n/xiyingxia_en.qm".
  installed.program = Load(app, kProgramTranslator,
                           program + QStringLiteral("/xiyingxia_") + code + QStringLiteral(".qm"));
  // Loaded independently of the program's translation, so one missing file does not stop the
  // other. The old translators are already gone either way.
  installed.qt =
      Load(app, kQtTranslator, qt + QStringLiteral("/qtbase_") + code + QStringLiteral(".qm"));
  return installed;
}

}  // namespace xyx
