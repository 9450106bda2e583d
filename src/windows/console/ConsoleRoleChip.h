#pragma once
#include <QString>

#include "console/ConsoleLog.h"
#include "windows/common/Tone.h"

namespace rigmere {

// The badge of a session load's audio-master role: a short word and a tone.
struct ConsoleRoleChip {
    QString text;
    Tone::Choice color;
};

ConsoleRoleChip chip(ConsoleSessionLoad::Role role);

}  // namespace rigmere
