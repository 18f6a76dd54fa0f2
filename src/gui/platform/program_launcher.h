// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Starting another program, such as the player. The result list is given a launcher rather than
// starting processes itself.

#include <QString>

namespace xyx {

class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // Starts `program` with `parameter` as its one argument, without a shell. False when it could
  // not be started.
  virtual bool RunProgram(const QString& program, const QString& parameter) = 0;
};

// Starts the program detached from this one; a Windows program (".exe") runs through wine when
// wine is installed.
class DetachedLauncher final : public ProgramLauncher {
 public:
  bool RunProgram(const QString& program, const QString& parameter) override;
};

}  // namespace xyx
