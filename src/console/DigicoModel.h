/*
 * Plain value types that the session reader fills and the rest of the program reads. Ports,
 * strips, feeds and copies refer to each other by integer id, not by pointer, and an id carries
 * its family above the low byte. An empty optional means that nothing is patched or that no block
 * was found; the strip's flags tell the two apart.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/UserError.h"
#include "util/ZipError.h"

// What a console session file holds, as the session reader builds it. Texts
// are the file's Latin-1 bytes converted to UTF-8.
namespace rigmere {

using Bytes = std::vector<uint8_t>;

struct DigicoPort {
    int64_t id = 0;
    int64_t number = 0;
    std::string name;
    bool stereo = false;
    // Sort key for the second attempt at lining blocks up, when id order does not fit.
    int64_t position = 0;

    // Id 0x1B05 belongs to family 0x1B, which is 27.
    int64_t family() const { return id >> 8; }
    bool operator==(const DigicoPort&) const = default;
};

// Each side is a port id of its own, so an insert can have a send without a return, or the
// reverse.
struct DigicoInsert {
    std::optional<int64_t> send;
    std::optional<int64_t> ret;

    bool isEmpty() const { return !send && !ret; }
    bool operator==(const DigicoInsert&) const = default;
};

struct DigicoBand {
    int64_t index = 0;
    int64_t shape = 0;
    float frequency = 0;
    float q = 0;
    float gain = 0;
    bool operator==(const DigicoBand&) const = default;
};

struct DigicoEQ {
    bool isIn = false;
    // In ascending index order; the indexes may have gaps, so use a band's index rather than its
    // place in the list.
    std::vector<DigicoBand> bands;
    bool operator==(const DigicoEQ&) const = default;
};

struct DigicoFilters {
    bool lpfIn = false;
    float lpf = 0;
    bool hpfIn = false;
    float hpf = 0;
    bool operator==(const DigicoFilters&) const = default;
};

// Each member is empty when the strip has no lined-up block of that type, which differs from a
// section that is present but switched off.
struct DigicoEQSet {
    std::optional<DigicoEQ> sd;
    std::optional<DigicoFilters> filters;
    std::optional<DigicoEQ> mustard;
    std::optional<DigicoFilters> mustardFilters;
    bool operator==(const DigicoEQSet&) const = default;
};

struct DigicoStrip {
    int64_t id = 0;
    int64_t number = 0;
    std::string name;
    bool stereo = false;
    bool hasInputModule = false;
    std::optional<int64_t> main;
    std::optional<int64_t> alt;
    bool hasInserts = false;
    DigicoInsert insertA;
    DigicoInsert insertB;
    bool hasDirect = false;
    std::optional<int64_t> direct;
    // When set, holds two entries: insert A, then insert B.
    std::optional<std::vector<bool>> insertIn;
    // Parameters with a nonzero value, a subset of safeParams, which lists those present at all.
    // Both are sorted and free of duplicates.
    std::vector<int64_t> safes;
    std::vector<int64_t> safeParams;
    DigicoEQSet eq;

    int64_t family() const { return id >> 8; }
    // Only spaces and tabs count as blank here; a line break is a name.
    bool isUnnamed() const;
    bool operator==(const DigicoStrip&) const = default;
};

struct DigicoSection {
    int64_t family = 0;
    std::string name;
    std::vector<DigicoStrip> strips;
    bool operator==(const DigicoSection&) const = default;
};

struct DigicoDevice {
    std::string name;
    std::optional<int64_t> inputFamily;
    std::optional<int64_t> outputFamily;
    std::vector<DigicoPort> inputs;
    std::vector<DigicoPort> outputs;

    // The input family wins when both exist: a device with families 27 and 77 has id 27. Zero
    // means neither is set.
    int64_t id() const { return inputFamily ? *inputFamily : outputFamily ? *outputFamily : 0; }
    bool operator==(const DigicoDevice&) const = default;
};

struct DigicoFeed {
    int64_t socket = 0;
    int64_t source = 0;
    int64_t tap = 0;

    // The tap packs two facts: bit 0x100 is the side and the low byte the point. 0x100 is the
    // right side of an output, while 0x102 is a right side but no output.
    bool isRightSide() const { return (tap & 0x100) != 0; }
    bool isOutput() const { return (tap & 0xFF) == 0; }
    bool operator==(const DigicoFeed&) const = default;
};

struct DigicoCopy {
    int64_t from = 0;
    int64_t to = 0;
    bool operator==(const DigicoCopy&) const = default;
};

struct DigicoCue {
    int64_t id = 0;
    // In hundredths, as numberText() shows it.
    int64_t number = 0;
    std::string name;
    std::string stored;
    int64_t group = 0;
    std::string note;
    std::vector<Bytes> midi;

    // "%d.%02d" of the number's quotient and remainder by 100.
    std::string numberText() const;
    bool operator==(const DigicoCue&) const = default;
};

struct DigicoMacro {
    int64_t id = 0;
    std::string name;
    int64_t mark = 0;
    int64_t key = 0;
    Bytes colour;
    std::vector<Bytes> commands;
    std::optional<int64_t> more;

    bool onKey() const { return mark == 3 || mark == 4; }
    // Keys count from 0, ten to a bank, while banks and keys in a bank count from 1: key 23 is
    // bank 3, key 4.
    int64_t bank() const { return key / 10 + 1; }
    int64_t keyInBank() const { return key % 10 + 1; }
    bool operator==(const DigicoMacro&) const = default;
};

struct DigicoSession {
    std::string console;
    std::string format;
    std::vector<DigicoDevice> devices;
    std::vector<DigicoSection> sections;
    std::vector<DigicoFeed> feeds;
    std::vector<DigicoCopy> copies;
    // Plain-language names of the kinds of data that could not be lined up, so that their absence
    // is not taken for an empty patch.
    std::vector<std::string> unread;
    std::vector<DigicoCue> cues;
    std::vector<std::string> groups;
    std::vector<DigicoMacro> macros;

    std::string consoleName() const;
};

// The error of every console reader; what() is the sentence for the user.
class DigicoError : public UserError {
public:
    enum class Kind { notAReport, notASession, noPortTable, notALog, tooLarge };

    static DigicoError notAReport(const std::string& reason);
    // A report entry that would unpack to more than the reader allows.
    static DigicoError tooLarge(const ZipError& refused);
    static DigicoError notASession();
    static DigicoError noPortTable();
    static DigicoError notALog();

    Kind kind() const { return kind_; }

private:
    // Private, so an error comes from one of the factories and its kind matches its sentence.
    DigicoError(Kind kind, const std::string& sentence) : UserError(sentence), kind_(kind) {}
    Kind kind_;
};

}  // namespace rigmere
