#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "windows/sheet/ZoomCommands.h"

using namespace rigmere;

namespace {

// A pane that counts the commands it receives.
class CountingPane : public QLineEdit, public ZoomActionsSource {
public:
    using QLineEdit::QLineEdit;
    int in = 0, out = 0, actual = 0, fit = 0, fitSelection = 0;
    bool offers = true;
    bool withSelection = true;
    std::optional<ZoomActions> zoomActions() override {
        if (!offers) return std::nullopt;
        ZoomActions a{[this] { ++in; }, [this] { ++out; }, [this] { ++actual; }, [this] { ++fit; }};
        if (withSelection) a.fitSelection = [this] { ++fitSelection; };
        return a;
    }
};

}  // namespace

TEST(ZoomCommands, ActOnTheFocusedPaneElseTheFirstShownOne) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* first = new CountingPane(&window);
    auto* second = new CountingPane(&window);
    auto* plain = new QLineEdit(&window);
    column->addWidget(first);
    column->addWidget(second);
    column->addWidget(plain);
    ZoomCommands commands(&window);
    window.show();

    ASSERT_EQ(commands.actions().size(), 5);
    EXPECT_EQ(commands.zoomIn()->text(), "Zoom In");
    EXPECT_EQ(commands.zoomToSelection()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_6));
    EXPECT_TRUE(commands.zoomIn()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Equal)));

    second->setFocus();
    commands.zoomIn()->trigger();
    commands.zoomToFit()->trigger();
    EXPECT_EQ(second->in, 1);
    EXPECT_EQ(second->fit, 1);
    EXPECT_EQ(first->in, 0);

    plain->setFocus();  // focus outside every pane: the first shown pane answers
    commands.zoomOut()->trigger();
    EXPECT_EQ(first->out, 1);
    second->withSelection = false;
    second->setFocus();
    commands.zoomToSelection()->trigger();  // a pane without a selection does nothing
    EXPECT_EQ(second->fitSelection, 0);
    EXPECT_EQ(second->fit, 1);
}

TEST(ZoomCommands, AreDisabledWhileNoShownPaneOffersThem) {
    QWidget window;
    auto* pane = new CountingPane(&window);
    ZoomCommands commands(&window);
    window.show();
    commands.refresh();
    EXPECT_TRUE(commands.actualSize()->isEnabled());
    pane->offers = false;
    commands.refresh();
    EXPECT_FALSE(commands.actualSize()->isEnabled());
    pane->offers = true;
    pane->hide();
    commands.refresh();
    EXPECT_FALSE(commands.zoomIn()->isEnabled());
    commands.zoomIn()->trigger();
    EXPECT_EQ(pane->in, 0);
}
