#include "live/SupportError.h"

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
    return {};
}

}  // namespace rigmere
