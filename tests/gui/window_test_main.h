// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A window test's main: the application with its texts in the language the environment asks
// for, put in place as the program does it.

#include <QApplication>
#include <QTest>

#include "gui/platform/translations.h"

#define XIYINGXIA_WINDOW_TEST_MAIN(TestClass)                                \
  QTEST_MAIN_WRAPPER(TestClass, QTEST_MAIN_SETUP() xyx::InstallTranslations( \
                                    app, xyx::LanguageFromEnvironment());)
