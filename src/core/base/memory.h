// SPDX-FileCopyrightText: 2026 The xiyingxia authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace xyx {

// Hints that a large buffer about to be filled should be backed by huge pages where the system
// offers them, so that writing it takes a few hundred page faults instead of tens of thousands.
// Does nothing for small buffers or where there is no such hint.
void AdviseLargeBuffer(void* data, std::size_t size);

// Gives memory that was freed back to the system where the allocator keeps it for later: after
// a large passing use (a long reply read on other threads), so that the process does not hold
// it resident. Does nothing where the allocator offers no such call.
void ReleaseFreedMemory();

}  // namespace xyx
