#pragma once
#include <QColor>

#include "drawing/TextStyle.h"

// The text styles and colours of the intercom roles report, each made once
// on first use.
namespace rigmere::IntercomStyles {

const TextStyle& roleName();
const TextStyle& deviceName();
const TextStyle& unitName();
const TextStyle& keyName();
const TextStyle& mark();
const TextStyle& markStrong();
const TextStyle& keyLabel();
const TextStyle& quiet();
const TextStyle& deptTitle();
const TextStyle& deptNote();
const TextStyle& legend();
const TextStyle& stamp();
const TextStyle& keyLine();
// keyLine in semibold: the words a page's key line explains.
const TextStyle& keyLineStrong();
// markStrong in teal: the word "Tally".
const TextStyle& tealMark();
// A faint mark: the dash of an empty key.
const TextStyle& faintMark();
// An unknown key's target names, in the warning colour.
const TextStyle& keyNameWarn();

}  // namespace rigmere::IntercomStyles

namespace rigmere::IntercomInk {

QColor bandNote();
QColor amber();
QColor amberLine();
QColor teal();

}  // namespace rigmere::IntercomInk
