/*
 * Maps a session load's role to the words and tone of its badge.
 */
#include "windows/console/ConsoleRoleChip.h"

namespace rigmere {

ConsoleRoleChip chip(ConsoleSessionLoad::Role role) {
    switch (role) {
        case ConsoleSessionLoad::Role::master: return {QStringLiteral("Audio master"), Tone::selection};
        case ConsoleSessionLoad::Role::standby: return {QStringLiteral("Not audio master"), Tone::inkContext};
        case ConsoleSessionLoad::Role::powerUp: return {QStringLiteral("Power-up"), Tone::inkFaint};
    }
    // Reached only by a value outside the three cases, which is shown like standby.
    return {QStringLiteral("Not audio master"), Tone::inkContext};
}

}  // namespace rigmere
