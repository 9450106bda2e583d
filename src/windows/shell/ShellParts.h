#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleFile.h"
#include "intercom/IntercomFile.h"
#include "preset/PresetIndex.h"
#include "switches/SwitchRig.h"
#include "windows/shell/model/Dispatch.h"

class QWidget;

namespace rigmere::shell {

class DocumentPage;

// What other parts of the application bring to the shell: the root view of
// each kind of document window and the feedback client. A kind left empty
// opens in a placeholder page; without a feedback client there is no
// feedback item.
struct ShellParts {
    // Each returns a new page without a parent; the window takes it.
    std::function<DocumentPage*(std::shared_ptr<const PresetIndex>)> dante;
    std::function<DocumentPage*(std::shared_ptr<const IntercomFile>)> intercom;
    std::function<DocumentPage*(std::shared_ptr<const ConsoleFile>)> console;
    // Also the content of a folder window.
    std::function<DocumentPage*(std::shared_ptr<const SwitchRig>)> switches;
    // Makes a page on the main thread, from what was read away from it.
    using PageMaker = std::function<DocumentPage*()>;
    // A folder as read: what makes the page that shows its rig or why it
    // could not be read, that reason (the reader's sentence) when it could
    // not, and the names of the files the page shows as read (only those
    // count as read, not the folder's other files).
    struct FolderRead {
        PageMaker makePage;
        std::optional<std::string> error;
        std::vector<std::string> filesRead;
    };
    // The content of a folder window: reads the folder, away from the main
    // thread. Left empty, the shell reads it.
    std::function<FolderRead(const std::string& folder)> switchFolder;

    // Started once when the application has started.
    std::function<void()> startFeedback;
    // Opens the feedback form for the window in front.
    std::function<void(QWidget* window)> presentFeedback;
    // Called when the application's event loop has ended: a report whose
    // form was closed while it went is queued before the end.
    std::function<void()> finishFeedback;
};

// What the feedback form suggests as the place of a report opened over
// `window` ("Where in the app"): the window's title as a copy of it gives
// it, without the marks a title shows names in; nothing for no window or an
// empty title.
std::optional<std::string> feedbackPlace(const QWidget* window);

// The parts this build is made of: the one place where a window kind or the
// feedback client plugs in. A window that opens other files (a save to
// compare with) opens them through `dispatch`.
ShellParts builtInParts(const Dispatch& dispatch);

}  // namespace rigmere::shell
