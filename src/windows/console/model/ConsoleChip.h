#pragma once
#include "util/ShownText.h"

namespace rigmere {

// The tones a console page names for its texts and badges; the view turns
// them into the colours of the appearance shown.
enum class ConsoleTone { ink, inkContext, inkFaint, warn, alarm, selection };

// A small badge beside a row's text.
struct ConsoleChip {
    ShownText text;
    ConsoleTone tone = ConsoleTone::warn;
    bool filled = true;
    ShownText help;  // the tooltip; empty for none
    bool operator==(const ConsoleChip&) const = default;
};

}  // namespace rigmere
