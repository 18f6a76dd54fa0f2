// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Sorting the result list by a column with a chosen kind of key.

namespace xyx {

class ResultListModel;

// Reorders the rows by column `column` with keys of kind `keyKind` (0 to 4, see SortKeyKind),
// ascending when `direction` is 1 and descending otherwise. False, with nothing changed, for an
// empty list, a column out of range or an unknown kind.
bool SortListByColumn(ResultListModel& list, int column, int direction = 1, int keyKind = 0);

}  // namespace xyx
