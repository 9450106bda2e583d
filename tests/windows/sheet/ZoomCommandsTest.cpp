/*
 * Checks which pane a window's zoom commands act on as panes are shown, hidden, deleted and moved
 * between windows. The panes announce themselves through the static calls of ZoomCommands, and
 * target() then hands back the actions of the current pane, or nothing. Each test makes its
 * commands before showing the window, so that they hear the first show.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "windows/sheet/ZoomCommands.h"

using namespace rigmere;

namespace {

// A pane that counts the commands it receives and tells its window's
// commands when it comes and goes, as every zoomable pane does.
class CountingPane : public QLineEdit, public ZoomActionsSource {
public:
    using QLineEdit::QLineEdit;
    // Once the base destructors run, virtual calls no longer reach this class's hideEvent(), so a
    // pane deleted while visible must withdraw here.
    ~CountingPane() override { ZoomCommands::paneHidden(this); }
    int in = 0, out = 0, actual = 0, fit = 0, fitSelection = 0;
    bool offers = true;
    std::optional<ZoomActions> zoomActions() override {
        if (!offers) return std::nullopt;
        return ZoomActions{[this] { ++in; }, [this] { ++out; }, [this] { ++actual; }, [this] { ++fit; },
                           [this] { ++fitSelection; }};
    }

protected:
    void showEvent(QShowEvent* event) override {
        QLineEdit::showEvent(event);
        ZoomCommands::paneShown(this, *this);
    }
    void hideEvent(QHideEvent* event) override {
        ZoomCommands::paneHidden(this);
        QLineEdit::hideEvent(event);
    }
};

void zoomIn(const ZoomCommands& commands) {
    if (auto actions = commands.target()) actions->zoomIn();
}

}  // namespace

TEST(ZoomCommands, ActOnThePaneShownLastWhileItStays) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* first = new CountingPane(&window);
    auto* second = new CountingPane(&window);
    column->addWidget(first);
    column->addWidget(second);
    // Declared after the window and so destroyed before it: the panes' destructors still call
    // paneHidden() when these commands are gone.
    ZoomCommands commands(&window);
    EXPECT_FALSE(commands.target()) << "nothing on screen yet";
    window.show();

    zoomIn(commands);
    EXPECT_EQ(second->in, 1);
    second->hide();
    zoomIn(commands);
    EXPECT_EQ(first->in, 1) << "the pane still shown answers";
    second->show();
    zoomIn(commands);
    EXPECT_EQ(second->in, 2);

    delete second;  // gone without being hidden first
    zoomIn(commands);
    EXPECT_EQ(first->in, 2);
    // The flag changes without any notice, so target() has to ask the pane anew at each call.
    first->offers = false;
    EXPECT_FALSE(commands.target()) << "a pane that shows no diagram offers nothing";
    first->offers = true;
    window.hide();
    EXPECT_FALSE(commands.target());
}

TEST(ZoomCommands, ListenOnlyToTheirOwnWindow) {
    QWidget one, two;
    auto* paneOne = new CountingPane(&one);
    auto* paneTwo = new CountingPane(&two);
    ZoomCommands commandsOne(&one);
    ZoomCommands commandsTwo(&two);
    one.show();
    two.show();
    zoomIn(commandsOne);
    zoomIn(commandsTwo);
    zoomIn(commandsTwo);
    EXPECT_EQ(paneOne->in, 1);
    EXPECT_EQ(paneTwo->in, 2);
    // Moved into the other window, the pane answers there only.
    paneTwo->setParent(&one);
    // Qt hides a widget when its parent changes, so the pane must be shown again before the other
    // window can hear of it.
    paneTwo->show();
    zoomIn(commandsOne);
    EXPECT_EQ(paneTwo->in, 3);
    EXPECT_FALSE(commandsTwo.target());
}

TEST(ZoomCommands, SayWhenTheirPaneComesOrGoes) {
    QWidget window;
    auto* pane = new CountingPane(&window);
    ZoomCommands commands(&window);
    int told = 0;
    QObject::connect(&commands, &ZoomCommands::targetChanged, [&] { ++told; });
    window.show();
    EXPECT_GE(told, 1);
    told = 0;
    pane->hide();
    EXPECT_EQ(told, 1);
    pane->hide();
    EXPECT_EQ(told, 1) << "a pane not shown changes nothing";
}
