// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The encodings stay apart at compile time: a text of one encoding is never taken for another.

#include "core/text/typed_text.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "core/search/protocol.h"
#include "core/text/encoding.h"

namespace xyx {
namespace {

static_assert(!std::is_convertible_v<const Utf8Text&, LocalView>);
static_assert(!std::is_convertible_v<const LocalText&, Utf8View>);
static_assert(!std::is_convertible_v<const RawBytes&, LocalView>);
static_assert(!std::is_convertible_v<std::string, LocalView>);
static_assert(!std::is_convertible_v<std::string, LocalText>);
static_assert(!std::is_invocable_v<decltype(LocalToUtf8), const Utf8Text&>);
static_assert(!std::is_invocable_v<decltype(Utf8ToLocalText), const LocalText&>);
static_assert(!std::is_invocable_v<decltype(BuildSearchRequest), const Utf8Text&>);
static_assert(std::is_invocable_v<decltype(BuildSearchRequest), const LocalText&>);

TEST(TypedText, KeepsItsBytesAndComparesWithinItsEncoding) {
  const LocalText local("\xD6\xD0");
  const LocalView view = local;
  EXPECT_EQ(view.view().data(), local.view().data());
  EXPECT_EQ(local, "\xD6\xD0");
  EXPECT_EQ(LocalText(view), local);
  EXPECT_NE(local, LocalText("x"));
  std::string moved = LocalText(std::string(1000, 'a')).str();
  EXPECT_EQ(moved.size(), 1000u);
}

}  // namespace
}  // namespace xyx
