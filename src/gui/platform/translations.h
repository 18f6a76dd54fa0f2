// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's language. Its own texts are written in Simplified Chinese and translated into
// Traditional Chinese and English; Qt's own texts (dialog buttons, the file dialogs, the edit
// menus) follow the same choice. The user's locale decides, and a locale that none of the
// translations fits gets the Simplified Chinese the program is written in.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QCoreApplication;

namespace xyx {

enum class Language { SimplifiedChinese, TraditionalChinese, English };

// The language a locale name asks for, in any of the forms found in the environment:
// "zh_TW.UTF-8", "zh_HK.Big5-HKSCS", "en_US.UTF-8@euro", "zh-Hant-TW", "en". zh_TW, zh_HK,
// zh_MO and a Traditional script give Traditional Chinese; any other Chinese gives Simplified;
// English of any country gives English. Nothing for a language without a translation and for
// "C", "POSIX", an empty or unreadable name.
std::optional<Language> LanguageOfLocale(std::string_view locale);

// The language for an environment, read as gettext reads it: the locale of messages is the
// first of LC_ALL, LC_MESSAGES and LANG that is set; when that is a real locale (not "C" or
// "POSIX"), the first entry of LANGUAGE's list that has a translation takes precedence. A locale
// without a translation gets Simplified Chinese. `variable` reads one variable (empty: unset).
Language ChooseLanguage(const std::function<std::string(const char* name)>& variable);
// The same for the program's environment.
Language LanguageFromEnvironment();

// "zh_CN", "zh_TW" or "en": how the translation files are named.
QString LanguageCode(Language language);

// What InstallTranslations found.
struct InstalledTranslations {
  bool program = false;  // the program's own texts
  bool qt = false;       // Qt's texts
};

// Puts the program's translation (xiyingxia_<code>.qm in `programFolder`, by default the one
// built into the program) and Qt's (qtbase_<code>.qm in `qtFolder`, by default Qt's translation
// folder) in place for `language`, instead of any installed before. A file that is missing or
// cannot be read is left out: the texts it would have translated stay as they are written.
InstalledTranslations InstallTranslations(QCoreApplication& app, Language language,
                                          const QString& programFolder = QString(),
                                          const QString& qtFolder = QString());

}  // namespace xyx
