#pragma once
#include "windows/shell/DocumentPage.h"

namespace rigmere::shell {

// A page with a title and a line of text in the middle of the drafting
// sheet: the stand-in for a kind of window this build does not have yet,
// and the folder window's report of a folder it could not read.
class PlaceholderPage : public DocumentPage {
    Q_OBJECT
public:
    PlaceholderPage(const QString& title, const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace rigmere::shell
