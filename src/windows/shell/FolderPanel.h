#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "util/Sentence.h"

class QWidget;

namespace rigmere::shell {

using FolderChosen = std::function<void(std::optional<QString> folder)>;
using FolderPanel = std::function<void(QWidget* asking, const Sentence& message, const Sentence& prompt, FolderChosen)>;

// The panel for one existing folder, a sheet of the asking window; reports
// once, with no path when cancelled. Tests put a panel of their own in its place.
void chooseFolder(QWidget* asking, const Sentence& message, const Sentence& prompt, FolderChosen done);
// Replaces the panel; an empty one brings Qt's back.
void setFolderPanel(FolderPanel panel);

// The panel for a folder of switch configurations; calls `done` only when
// a folder was chosen.
void chooseSwitchFolder(QWidget* asking, std::function<void(const QString& folder)> done);

}  // namespace rigmere::shell
