/*
 * Joins a live snapshot's version, host and interface into one line.
 */
#include "windows/dante/model/ShownSnapshot.h"

namespace rigmere {

ShownText shownSummary(const LiveSnapshot& snapshot) {
    ShownText line = "Dante Controller ";
    // The trailing space belongs to the version, so without one the line reads "Dante Controller
    // on its Mac".
    if (!snapshot.controllerVersion.empty()) line += ShownText::name(snapshot.controllerVersion) + " ";
    line += "on " + (snapshot.host.empty() ? ShownText("its Mac") : ShownText::name(snapshot.host));
    if (snapshot.interfaceName.empty()) return line;
    return line + " \u00B7 interface " + ShownText::name(snapshot.interfaceName);
}

}  // namespace rigmere
