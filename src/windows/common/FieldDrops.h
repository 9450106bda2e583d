#pragma once

class QWidget;

namespace rigmere::FieldDrops {

// A text field takes what is typed or pasted into it, and text dragged
// within the windows, but no dropped file: a file dragged from a file manager
// carries its address as text too, and the kit's fields would write that
// address, whatever its name holds, where the user writes. A drag of files
// over `field` (a line or a text editor) is refused there.
void refuseFiles(QWidget* field);

}  // namespace rigmere::FieldDrops
