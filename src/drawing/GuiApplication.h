#pragma once
#include <QGuiApplication>
#include <memory>

namespace rigmere {

// A QGuiApplication for drawing without windows: on Qt's offscreen platform
// when no display is set and no platform was chosen.
std::unique_ptr<QGuiApplication> makeHeadlessGuiApplication(int& argc, char** argv);

}  // namespace rigmere
