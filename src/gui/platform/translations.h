#pragma once
// Qt's own texts (the file dialogs' "另存为", "取消", the message boxes' "确定") in the user's
// language, and in Chinese when no language is set, as for the program's own texts.

#include <QLocale>

class QCoreApplication;

namespace xyx {

// The language for Qt's texts: the user's (LC_ALL, LC_MESSAGES, LANG, as the C library reads
// them), or Chinese when none of them names one.
QLocale QtTextLocale();

// Loads Qt's translations for `locale` from Qt's translation folder and installs them in the
// application. False when there are none for it (English needs none).
bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale);

}  // namespace xyx
