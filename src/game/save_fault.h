#pragma once
// Why saves keep failing, in the words the player is told: a full disk, a folder that cannot be
// written, or anything else the system reports.

#include <string_view>

namespace brassvale {

enum class SaveFault { none, disk_full, read_only, other };

// The kind of trouble behind a system error number; none for 0.
SaveFault save_fault_of(int error);

// The toast for a save that keeps failing, e.g. "Can't save: the disk is full"; "" for none.
std::string_view save_fault_text(SaveFault fault);

}  // namespace brassvale
