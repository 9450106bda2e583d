#pragma once

class QLineEdit;

namespace rigmere {

// Gives a note field the drafted look: no bezel, 6 by 3.5 points of margin,
// the ground at 70 % behind it and a square 1-point frame in the control
// border tone (a field must show where it is in both appearances), the
// same with or without focus.
void draftedField(QLineEdit* field);

}  // namespace rigmere
