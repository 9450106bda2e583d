#pragma once

class QWidget;

namespace rigmere::FieldEscape {

// What Escape does in a text field.
enum class Text {
    cleared,  // a search or filter field: clears it, then, when empty, leaves it
    kept,     // a field the user writes in (a note): leaves it as it stands
};

// Escape in `field` (a line or a text editor) belongs to the field: it
// never reaches a window's own Escape (an export's Cancel) while the field
// has the keyboard. Leaving the field gives the keyboard to its window, where
// the next Escape does what the window does with it. Every text field of
// the windows comes through here, so each is also given the rest of what a
// field takes and refuses: no dropped file (FieldDrops).
void install(QWidget* field, Text text);

}  // namespace rigmere::FieldEscape
