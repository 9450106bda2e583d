#pragma once
#include "util/ShownText.h"
#include "windows/shell/DocumentPage.h"

namespace rigmere {
class EmptyState;
}

namespace rigmere::shell {

// A notice in the middle of the drafting sheet: the stand-in for a kind of
// window this build does not have yet, and the folder window's report of a
// folder it could not read.
class PlaceholderPage : public DocumentPage {
    Q_OBJECT
public:
    PlaceholderPage(const QString& symbol, const ShownText& title, const ShownText& description,
                    QWidget* parent = nullptr);

    const QString& title() const;
    const QString& description() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EmptyState* notice_;
};

}  // namespace rigmere::shell
