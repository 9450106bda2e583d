#pragma once
#include "intercom/NotesStore.h"

namespace rigmere {

// Gives the notes stores the application's main-thread timer and writes
// every store with a save due when the application quits. Safe to call
// more than once; a scheduler already set (a test's fake clock) is kept.
void startNotesTimer();

}  // namespace rigmere
