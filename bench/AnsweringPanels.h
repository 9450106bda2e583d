#pragma once
// File panels for benchmarks that export through a window: the save panel
// answers with one path at once, an alert is printed and answered with its
// first button, an open panel is cancelled.
#include <QString>
#include <cstdio>
#include <utility>

#include "windows/common/Panels.h"

namespace rigmere::bench {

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

}  // namespace rigmere::bench
