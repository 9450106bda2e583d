/*
 * Holds two fixed colour sets, each built on its first call and then shared by reference.
 */
#include "drawing/Plate.h"

#include "drawing/Ink.h"

namespace rigmere {

const Plate& Plate::day() {
    // The values fill Plate's fields in declaration order, so a field added or moved there needs
    // the same change in this list and in night().
    static const Plate plate{
        Ink::rgb(0xF4F1E8), Ink::rgb(0x26291F, 0.055), Ink::rgb(0x26291F), Ink::rgb(0x4C4F42),
        Ink::rgb(0x7A7D6E), Ink::rgb(0xFAF8F1),        Ink::rgb(0x26291F), Ink::rgb(0x1A7A3F),
        Ink::rgb(0x96600F), Ink::rgb(0xC8351C),        Ink::rgb(0x8A8E80), Ink::rgb(0x2456A6),
    };
    return plate;
}

const Plate& Plate::night() {
    static const Plate plate{
        Ink::rgb(0x0A1220), Ink::rgb(0x5A8CBE, 0.1), Ink::rgb(0xD7E8F4), Ink::rgb(0x9DBDD6),
        Ink::rgb(0x6D90AD), Ink::rgb(0x101C30),      Ink::rgb(0x3E6A94), Ink::rgb(0x57D693),
        Ink::rgb(0xF0A94E), Ink::rgb(0xFF4F33),      Ink::rgb(0x5A7D9C), Ink::rgb(0x6FB1E8),
    };
    return plate;
}

}  // namespace rigmere
