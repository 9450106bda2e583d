#pragma once
// File panels for benchmarks that drive windows.
#include <QString>
#include <cstdio>
#include <string>
#include <utility>

#include "windows/common/Panels.h"

namespace rigmere::bench {

// For benchmarks that export through a window: the save panel answers with
// one path at once, an alert is printed and answered with its first button,
// an open panel is cancelled.
class AnsweringPanels final : public Panels {
public:
    explicit AnsweringPanels(QString path) : path_(std::move(path)) {}
    void save(QWidget*, SavePanelRequest request, PathChosen done) override {
        delete request.accessory;
        done(path_);
    }
    void open(QWidget*, OpenPanelRequest, PathChosen done) override { done(std::nullopt); }
    void alert(QWidget*, AlertRequest request, ButtonChosen done) override {
        std::fprintf(stderr, "alert: %s %s\n", request.title.text().c_str(), request.message.text().c_str());
        if (done) done(0);
    }

private:
    QString path_;
};

// For benchmarks that open files through a window: an open panel answers at
// once with the path set last, a save panel is cancelled, an alert is
// answered with its first button and printed (a question too, unless
// `printsQuestions` is off).
class OpenAnswering final : public Panels {
public:
    std::string path;
    bool printsQuestions = true;
    void save(QWidget*, SavePanelRequest request, PathChosen done) override {
        delete request.accessory;
        done(std::nullopt);
    }
    void open(QWidget*, OpenPanelRequest, PathChosen done) override { done(QString::fromStdString(path)); }
    void alert(QWidget*, AlertRequest request, ButtonChosen done) override {
        if (printsQuestions || request.buttons.size() < 2)
            std::fprintf(stderr, "alert: %s %s\n", request.title.text().c_str(), request.message.text().c_str());
        if (done) done(0);
    }
};

}  // namespace rigmere::bench
