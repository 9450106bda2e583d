#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "util/Sentence.h"

class QWidget;

namespace rigmere {

// A kind of file a panel offers: what the user reads in the type list and
// the ending a saved name gets when it has none.
struct FileType {
    QString description;
    QString suffix;  // without the dot; empty for "any file"

    QString nameFilter() const;

    static FileType pdf();
    static FileType csv();
    static FileType json();
    static FileType zip();
    static FileType intercomSave();
};

// What a panel or an alert says is a Sentence: a name in it has gone through
// its step, and a raw text cannot be given (see util/Sentence.h).
struct SavePanelRequest {
    QString suggestedName;  // already made safe (FileNames::safeBaseName)
    FileType type;
    Sentence message;
    // Shown under the file chooser, owned by the panel from then on.
    QWidget* accessory = nullptr;
};

struct OpenPanelRequest {
    Sentence message;
    Sentence prompt;  // the confirming button's text
    QList<FileType> types;  // empty: any file
};

struct AlertRequest {
    enum class Style { informational, warning };
    Sentence title;
    Sentence message;
    Style style = Style::warning;
    // Button texts, the default first; empty means one "OK".
    std::vector<Sentence> buttons;
};

// Every file panel and alert a window shows goes through this interface, so
// that tests can answer them without a person. Panels never block: each
// reports back through its callback, once, on the main thread. A path of
// std::nullopt means the user cancelled.
class Panels {
public:
    using PathChosen = std::function<void(std::optional<QString> path)>;
    // The files chosen, in the panel's order; none when the user cancelled.
    using PathsChosen = std::function<void(std::vector<QString> paths)>;
    using ButtonChosen = std::function<void(int index)>;

    virtual ~Panels() = default;

    // `parent` is the window asking; the panel attaches to it as a sheet
    // (window-modal) or stands alone when no window is visible. A save panel
    // hands back an existing file without asking: the export asks itself.
    virtual void save(QWidget* parent, SavePanelRequest request, PathChosen done) = 0;
    virtual void open(QWidget* parent, OpenPanelRequest request, PathChosen done) = 0;
    // An open panel where one file or more can be chosen at once. Panels
    // that choose one file only answer with it.
    virtual void openFiles(QWidget* parent, OpenPanelRequest request, PathsChosen done);
    virtual void alert(QWidget* parent, AlertRequest request, ButtonChosen done = {}) = 0;
};

// The application's panels; Qt's dialogs until a test sets its own.
Panels& panels();
void setPanels(Panels* panels);

}  // namespace rigmere
