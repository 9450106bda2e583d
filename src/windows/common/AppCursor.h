#pragma once
#include <qnamespace.h>

namespace rigmere::AppCursor {

// The cursor the whole application shows over every window for a while
// (work under way, a pan with the sheet's hand). The platform keeps such
// cursors on one stack whose top it shows, and its restore takes the top,
// whoever set it: two users that start and end in crossed order would each
// take the other's. Here each holder takes back its own; the one set last
// and not yet taken back shows.
using Token = int;

Token show(Qt::CursorShape shape);
// Takes back what `show` gave; a token taken back already does nothing.
void takeBack(Token token);

}  // namespace rigmere::AppCursor
