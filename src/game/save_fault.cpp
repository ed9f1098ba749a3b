/*
 * Sorts the error number of a finished write into a kind of trouble and words each kind for the
 * player. Game keeps the kind and asks for the text only when a notice is due.
 */
#include "game/save_fault.h"

#include <cerrno>

namespace brassvale {

SaveFault save_fault_of(int error) {
    switch (error) {
        case 0:
            return SaveFault::none;
        case ENOSPC:
        case EDQUOT:
            return SaveFault::disk_full;
        case EROFS:
        case EACCES:
        case EPERM:
            return SaveFault::read_only;
        default:
            return SaveFault::other;
    }
}

std::string_view save_fault_text(SaveFault fault) {
    switch (fault) {
        case SaveFault::none:
            return "";
        case SaveFault::disk_full:
            return "Can't save: the disk is full";
        case SaveFault::read_only:
            return "Can't save: the save folder is read-only";
        case SaveFault::other:
            return "Can't save: the save folder cannot be written";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

}  // namespace brassvale
