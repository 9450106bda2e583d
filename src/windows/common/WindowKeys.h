#pragma once
#include <functional>

class QWidget;

namespace rigmere::WindowKeys {

// The keys every window of the application answers, for a window or sheet
// with no menu bar of its own to carry them: Ctrl+W runs `close`, Ctrl+Q
// quits (Quitting::request). Without them the keys do nothing while it has
// the keyboard.
void install(QWidget* window, std::function<void()> close);

}  // namespace rigmere::WindowKeys
