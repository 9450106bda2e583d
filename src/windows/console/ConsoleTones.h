#pragma once
#include <QColor>

#include "windows/common/Tone.h"
#include "windows/console/model/ConsoleChip.h"

namespace rigmere {

// The colour of a tone a console page model names, in the appearance shown.
inline QColor colourOf(ConsoleTone tone) {
    switch (tone) {
    case ConsoleTone::ink: return Tone::ink();
    case ConsoleTone::inkContext: return Tone::inkContext();
    case ConsoleTone::inkFaint: return Tone::inkFaint();
    case ConsoleTone::warn: return Tone::warn();
    case ConsoleTone::alarm: return Tone::alarm();
    case ConsoleTone::selection: return Tone::selection();
    }
    return Tone::ink();
}

}  // namespace rigmere
