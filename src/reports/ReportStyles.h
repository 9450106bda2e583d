#pragma once
#include "drawing/TextStyle.h"

// The text styles of the drafting sheets, built once on first use.
namespace rigmere::ReportStyles {

const TextStyle& zone();             // zone letters and numbers of the frame
const TextStyle& titleBlockTitle();  // the subject row of the title block
const TextStyle& titleBlockLabel();  // the other rows

}  // namespace rigmere::ReportStyles
