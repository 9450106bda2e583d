#pragma once
#include <QPointer>
#include <deque>
#include <optional>
#include <vector>

#include "windows/common/Panels.h"
#include "windows/common/ShownSentence.h"

namespace rigmere::test {

// What a panel or an alert showed, as the user reads it.
struct ShownSave {
    QString suggestedName;
    FileType type;
    QString message;
};
struct ShownOpen {
    QString message;
    QString prompt;
    QList<FileType> types;
};
struct ShownAlert {
    QString title;
    QString message;
    AlertRequest::Style style = AlertRequest::Style::warning;
    QStringList buttons;
    QPointer<QWidget> over;  // the window it was asked over, if any
};

// Panels that answer at once with scripted replies and remember what was
// asked. Install with PanelsScope for the length of a test.
class FakePanels final : public Panels {
public:
    // Replies in order; an unscripted panel is cancelled, an unscripted
    // alert answers its first button.
    std::deque<std::optional<QString>> pathReplies;
    std::deque<int> buttonReplies;
    // Replies of panels where several files can be chosen; with none
    // scripted, such a panel answers as the one-file panel does.
    std::deque<std::vector<QString>> filesReplies;

    std::vector<ShownSave> saves;
    std::vector<ShownOpen> opens;
    std::vector<ShownAlert> alerts;

    void save(QWidget*, SavePanelRequest request, PathChosen done) override {
        delete request.accessory;
        saves.push_back({request.suggestedName, request.type, shownText(request.message)});
        done(nextPath());
    }
    void open(QWidget*, OpenPanelRequest request, PathChosen done) override {
        opens.push_back({shownText(request.message), shownText(request.prompt), request.types});
        done(nextPath());
    }
    void openFiles(QWidget* parent, OpenPanelRequest request, PathsChosen done) override {
        if (filesReplies.empty()) return Panels::openFiles(parent, std::move(request), std::move(done));
        opens.push_back({shownText(request.message), shownText(request.prompt), request.types});
        std::vector<QString> chosen = std::move(filesReplies.front());
        filesReplies.pop_front();
        done(std::move(chosen));
    }
    void alert(QWidget* parent, AlertRequest request, ButtonChosen done) override {
        ShownAlert shown{shownText(request.title), shownText(request.message), request.style, {}, parent};
        for (const Sentence& button : request.buttons) shown.buttons << shownText(button);
        alerts.push_back(std::move(shown));
        int button = 0;
        if (!buttonReplies.empty()) {
            button = buttonReplies.front();
            buttonReplies.pop_front();
        }
        if (done) done(button);
    }

private:
    std::optional<QString> nextPath() {
        if (pathReplies.empty()) return std::nullopt;
        auto path = pathReplies.front();
        pathReplies.pop_front();
        return path;
    }
};

class PanelsScope {
public:
    explicit PanelsScope(Panels& panels) { setPanels(&panels); }
    ~PanelsScope() { setPanels(nullptr); }
    PanelsScope(const PanelsScope&) = delete;
    PanelsScope& operator=(const PanelsScope&) = delete;
};

}  // namespace rigmere::test
