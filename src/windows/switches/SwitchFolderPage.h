#pragma once
#include <string>

#include "windows/shell/DocumentPage.h"
#include "windows/switches/model/SwitchFolderModel.h"
#include "windows/switches/model/SwitchOpener.h"

namespace rigmere {

// The content of a folder window: the switch window of the rig read from
// the folder, or a notice of why the folder could not be read.
shell::DocumentPage* switchFolderPage(const std::string& folder, SwitchOpener open);
// The same for a folder read already.
shell::DocumentPage* switchFolderPage(const SwitchFolderModel& read, SwitchOpener open);

// The notice: the folder's name over a folder with a question mark, and the
// reader's sentence; at least 640 by 360 points.
class SwitchFolderNotice : public shell::DocumentPage {
    Q_OBJECT
public:
    explicit SwitchFolderNotice(const SwitchFolderModel::Notice& notice, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace rigmere
