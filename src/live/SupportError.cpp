/*
 * Words the refusals of the support-data readers: two fixed sentences chosen by case, and one
 * built from an entry's position and the size limit.
 */
#include "live/SupportError.h"

#include "util/ByteSize.h"

namespace rigmere {

std::string SupportError::sentence(Case c) {
    switch (c) {
    case Case::noDevices:
        return "This zip holds no devices.json \u2014 it is not a Dante Controller support-data export.";
    case Case::notDevices:
        return "This JSON is not the device list from a Dante Controller support-data export.";
    case Case::tooLarge:
        break;  // worded from the zip reader's refusal
    }
    // Only tooLarge gets here; its factories pass a sentence of their own to the two-argument
    // constructor.
    return {};
}

SupportError SupportError::entryTooLarge(size_t position, int64_t limit) {
    return SupportError(Case::tooLarge, "This device list is too large to read: its entry " + std::to_string(position) +
                                            " is larger than " + byteSizeText(limit) + ".");
}

}  // namespace rigmere
