#pragma once
#include <functional>

namespace rigmere::Quitting {

// Asks the application to quit: Ctrl+Q, the Quit item, a quit signal. The
// first request ends the application's event loop where it stands (not
// QCoreApplication::quit(), which closes every window first, one by one,
// each repainting those under it as it goes); the run then goes to its end
// (shell::runToTheEnd). Until the loop has ended the windows draw nothing
// more, so the paints still queued behind the request cost nothing and the
// loop ends at once whatever was being shown. Once a quit has begun,
// further requests change nothing: ending the event loops again would cut
// short every wait the quit makes (an export stopping, a feedback report's
// grace).
void request();

// Whether a quit has begun and is not over.
bool begun();

// A source of requests that can hold one the event loop has not delivered
// yet (a quit signal's byte waiting in a pipe): `take` is asked before each
// event the application handles while its loop runs, and answers true once
// for each request it held, so that the request is seen before the paints
// and the window building queued ahead of it. Empty: none.
void watchWaiting(std::function<bool()> take);

// The run that is going ends the process (shell::runToTheEnd): a quit it
// begins is never over, also after the event loop has ended, while the
// quit waits for what it keeps. Without this a quit is over when the event
// loop has ended, for a program that goes on after its run.
void lastsToTheEnd();

}  // namespace rigmere::Quitting
