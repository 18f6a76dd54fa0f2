// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace xyx {
namespace {

// State shared by every Clipboard call: whether recording is on, and the last text given to
// SetText.
struct ClipboardHooks {
  bool recording = false;
  QString last;
};

ClipboardHooks& Hooks() {
  static ClipboardHooks hooks;
  return hooks;
}

}  // namespace

void Clipboard::SetText(const QString& text) {
  // Stored before the recording check, so lastText reports the latest text even when it also went
  // to the system clipboard.
  Hooks().last = text;
  if (Hooks().recording) return;
  QGuiApplication::clipboard()->setText(text);
}

QString Clipboard::Text() {
  // While recording, reads return the stored text and never the desktop's clipboard.
  if (Hooks().recording) return Hooks().last;
  return QGuiApplication::clipboard()->text();
}

void Clipboard::setRecording(bool on) {
  Hooks().recording = on;
}

QString Clipboard::lastText() {
  return Hooks().last;
}

}  // namespace xyx
