#pragma once
#include <QGuiApplication>
#include <memory>
#include <string>

namespace rigmere {

// A QGuiApplication for drawing without windows: on Qt's offscreen platform
// when no display is set and no platform was chosen.
std::unique_ptr<QGuiApplication> makeHeadlessGuiApplication(int& argc, char** argv);

// For the command line's modes that start Qt, and for the windowed start
// until its platform is up: Qt's diagnostics stay off standard error, which
// carries only the command line's error lines, and a fatal one (no platform
// could start, such as the X11 one without a display) ends the process with
// an "error: " line saying Qt's reason and code 1, instead of an abort
// without a word.
void installCommandLineMessageHandler();

// The sentence of that error line: the first sentence of Qt's fatal
// message, with the last warning before it (which names the cause) added.
std::string fatalSentence(const QString& fatal, const QString& lastWarning);

}  // namespace rigmere
