/*
 * Maps the model's event tones to drawing colours, so painting code never chooses colours itself.
 */
#pragma once
#include <QColor>

#include "windows/common/Tone.h"
#include "windows/dante/model/Episodes.h"

namespace rigmere {

// The appearance's colour of an event-log colour name.
inline QColor colourOf(EventTone tone) {
    switch (tone) {
        case EventTone::ok: return Tone::ok();
        case EventTone::warn: return Tone::warn();
        case EventTone::alarm: return Tone::alarm();
        case EventTone::selection: return Tone::selection();
        case EventTone::inkFaint: return Tone::inkFaint();
    }
    // Reached only by a value outside the listed tones.
    return Tone::inkFaint();
}

}  // namespace rigmere
