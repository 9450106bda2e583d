#pragma once
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "ShownTexts.h"
#include "util/Sentence.h"
#include "windows/common/Panels.h"

// Panels for the sweeps that follow every route to an alert, a question or
// a panel: each answers at once, as a user would who picks the file the
// route is about, and keeps every text it showed.
namespace rigmere::test {

class RoutePanels final : public Panels {
public:
    // What the next save and open panels choose; none cancels.
    std::optional<QString> savePath;
    std::optional<QString> openPath;

    // Every text a panel or an alert showed, each once, where it showed.
    std::vector<HeldText> shown;
    // The names the save panels proposed, which go to the disk as typed.
    std::vector<QString> proposedNames;
    int alerts = 0;

    void save(QWidget*, SavePanelRequest request, PathChosen done) override {
        delete request.accessory;
        add("save panel message", request.message);
        proposedNames.push_back(request.suggestedName);
        done(savePath);
    }
    void open(QWidget*, OpenPanelRequest request, PathChosen done) override {
        add("open panel message", request.message);
        add("open panel button", request.prompt);
        done(openPath);
    }
    void alert(QWidget*, AlertRequest request, ButtonChosen done) override {
        ++alerts;
        add("alert title", request.title);
        add("alert message", request.message);
        int answer = 0;
        for (size_t i = 0; i < request.buttons.size(); ++i) {
            add("alert button", request.buttons[i]);
            // A question about replacing a file is turned down: nothing is written.
            if (text(request.buttons[i]) == QStringLiteral("Replace")) answer = int(request.buttons.size()) - 1;
        }
        if (done) done(answer);
    }

private:
    static QString text(const QString& text) { return text; }
    static QString text(const Sentence& sentence) { return QString::fromStdString(sentence.text()); }
    template <typename Text>
    void add(const std::string& where, const Text& shownText) {
        const QString t = text(shownText);
        if (!t.isEmpty()) shown.push_back({where, t});
    }
};

}  // namespace rigmere::test
