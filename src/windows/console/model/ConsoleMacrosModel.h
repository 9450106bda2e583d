#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleIndex.h"
#include "preset/Query.h"
#include "util/ShownText.h"

namespace rigmere {

// The macros page: the smart keys that hold a macro the search finds, bank
// by bank, each key with its on and off macros; then the macros on no key.
struct ConsoleMacrosModel {
    struct Macro {
        int64_t id = 0;
        std::vector<ShownText> nameLines;            // the name split at its commas, each trimmed, as labels show it
        std::optional<std::array<uint8_t, 3>> colour;  // none: fewer than three colour bytes
        std::vector<ShownText> commands;             // in words, in the order the console runs them, names as shown
        bool noCommands = false;
        ShownText unread;  // "and <n> more entries Rigmere does not read yet", or empty
        bool operator==(const Macro&) const = default;
    };
    struct Key {
        int64_t key = 0;
        int64_t keyInBank = 0;
        std::vector<Macro> on, off;
        bool operator==(const Key&) const = default;
    };
    struct Bank {
        int64_t number = 0;
        std::vector<Key> keys;
        bool operator==(const Bank&) const = default;
    };

    static constexpr char title[] = "Macros";
    static constexpr char note[] =
        "Mute, main and alt input, insert in and out, an input patch, MIDI and OSC are put in words from what each "
        "command holds; any other command is shown with the console's own code.";
    static constexpr char noKeyTitle[] = "On no key Rigmere can name";
    static constexpr char noKeyNote[] = "held for another trigger (GPI, MIDI, OSC, a fader start) or none";
    static constexpr char noMacro[] = "No macro matches.";

    ShownText subtitle;
    std::vector<Bank> banks;
    std::vector<Macro> noKey;

    ConsoleMacrosModel(const ConsoleIndex& index, const Query& query);

    bool nothingShown() const { return banks.empty() && noKey.empty(); }
    // The name split at its commas, each piece trimmed, as the file writes it.
    static std::vector<std::string> nameLines(const std::string& name);
    static Macro macro(const ConsoleIndex& index, const DigicoMacro& macro);
};

}  // namespace rigmere
