// The checks of the least-size sweep, each shown to find what it looks for
// and to pass what fits.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QFontMetricsF>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include "PageFit.h"
#include "windows/common/CutTextTip.h"

namespace rigmere::test::fit {
namespace {

// The checks spare a pane this answers true for, so a constant false has them judge each scroll
// area they meet.
const fit::Pans nothingPans = [](const QAbstractScrollArea&) { return false; };

// A page of one row of fixed-width buttons in a scroll area, `width` wide.
struct RowPage {
    QWidget page;
    QScrollArea* scroll = new QScrollArea;
    QWidget* row = new QWidget;

    // Three buttons of 200 points take 600 across before spacing and margins, so a width of 900
    // holds the row and 500 cannot. In a scroll area the shortage shows as sideways scrolling;
    // without one the layout has to squeeze widgets that refuse to shrink.
    RowPage(int width, int buttons, bool inScroll) {
        auto* column = new QVBoxLayout(&page);
        auto* line = new QHBoxLayout(row);
        for (int i = 0; i < buttons; ++i) {
            auto* button = new QPushButton(QStringLiteral("Button %1").arg(i));
            button->setFixedWidth(200);
            line->addWidget(button);
        }
        if (inScroll) {
            // A resizable scroll area stretches the row to its viewport but not below the row's
            // least width, which is what makes the narrow case scroll.
            scroll->setWidgetResizable(true);
            scroll->setWidget(row);
            column->addWidget(scroll);
        } else {
            // The scroll area has no parent yet, so the page would not free it. The null left
            // behind tells the test that there is no pane to ask about.
            delete scroll;
            scroll = nullptr;
            column->addWidget(row);
        }
        page.setAttribute(Qt::WA_DontShowOnScreen);
        // A least size set by hand keeps the layout from imposing its own on the window; without
        // it the page could not be made 500 wide around a 600-point row.
        page.setMinimumSize(1, 1);
        page.resize(width, 200);
        page.show();
        // Lays the page out at once, so the checks measure final positions without an event loop
        // having run.
        page.layout()->activate();
    }
};

TEST(PageFit, EachCheckFindsWhatItLooksForAndPassesWhatFits) {
    struct Case {
        const char* what;
        int width, buttons;
        bool inScroll;
        // Least numbers of findings, except `sideways`, which is exact; a zero means none at all.
        size_t sideways, overlapping, cut;
    };
    const Case cases[] = {
        {"a row that fits", 900, 3, true, 0, 0, 0},
        {"a row wider than its scroll area", 500, 3, true, 1, 0, 0},
        {"a row of fixed widths squeezed", 500, 3, false, 0, 2, 1},
        {"a row that fits outside a scroll area", 900, 3, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowPage page(c.width, c.buttons, c.inScroll);
        EXPECT_EQ(fit::sidewaysScrolling(page.page, nothingPans).size(), c.sideways)
            << fit::describe(fit::sidewaysScrolling(page.page, nothingPans));
        const auto overlapping = fit::overlappingWidgets(page.page);
        // How many pairs overlap may run above the table's number, so that is only a floor. The
        // comparison of emptiness below makes the zero rows strict.
        EXPECT_GE(overlapping.size(), c.overlapping);
        EXPECT_EQ(overlapping.empty(), c.overlapping == 0) << fit::describe(overlapping);
        const auto cut = fit::cutAtTheSide(page.page, nothingPans);
        EXPECT_GE(cut.size(), c.cut);
        EXPECT_EQ(cut.empty(), c.cut == 0) << fit::describe(cut);
        // Here the pane is named by its address, so the 500-wide row, reported once above, must
        // now give nothing.
        if (page.scroll) {
            // A pane that pans by design is let be.
            EXPECT_TRUE(fit::sidewaysScrolling(page.page, [&](const QAbstractScrollArea& a) { return &a == page.scroll; }).empty());
        }
    }
}

// Texts one widget paints over each other are found; texts side by side,
// or one on the line below, are not, nor texts in a pane that pans.
TEST(PageFit, TextsDrawnOverEachOtherAreFound) {
    // Paints both strings in one paint event, at points that give the left end of each baseline;
    // only the second one moves from case to case.
    class TwoTexts : public QWidget {
    public:
        QPointF second;
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.drawText(QPointF(10, 30), QStringLiteral("MIDI note 60 on ch1"));
            painter.drawText(second, QStringLiteral("2024-03-15 19:30"));
        }
    };
    struct Case {
        const char* what;
        QPointF second;
        bool inPan;
        bool found;
    };
    // Where the first text ends in the default font. If it measured 140 wide, `end` would be 150:
    // a second text at 120 runs under it, one at 160 stands clear.
    const double end = 10 + QFontMetricsF(QFont()).horizontalAdvance(QStringLiteral("MIDI note 60 on ch1"));
    const Case cases[] = {
        {"running under the next text", {end - 30, 30}, false, true},
        {"beside it", {end + 10, 30}, false, false},
        {"on the line below", {end - 30, 60}, false, false},
        {"in a drawing that pans", {end - 30, 30}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* texts = new TwoTexts;
        texts->second = c.second;
        // Leaves room for the baseline at 60, so the lower text is painted inside the widget.
        texts->setMinimumSize(400, 80);
        QScrollArea* pan = nullptr;
        if (c.inPan) {
            pan = new QScrollArea;
            pan->setWidget(texts);
            column->addWidget(pan);
        } else {
            column->addWidget(texts);
        }
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.resize(500, 200);
        page.show();
        // Without a pane `pan` is null and no scroll area's address equals it, so the same test
        // then spares nothing.
        const auto found = overlappingTexts(page, [&](const QAbstractScrollArea& a) { return &a == pan; });
        EXPECT_EQ(found.size(), c.found ? 1u : 0u) << describe(found);
    }
}

TEST(PageFit, OnlyTheCutTextTipsOutputIsABoundedTip) {
    // One unbroken run of letters, with no space at which a line could wrap.
    const QString longName(7009, QLatin1Char('n'));
    struct Case {
        const char* what;
        QString tip;
        bool bounded;
    };
    // The same long name is bounded after markup() and unbounded when merely wrapped in a
    // paragraph by hand. The last row has 200 breaks and so 201 lines, while 500 lines put through
    // markup() must still pass.
    const Case cases[] = {
        {"no tip", QString(), true},
        {"a short help text", CutTextTip::markup(QStringLiteral("List them, and go to the device on either end")), true},
        {"a name with markup in it", CutTextTip::markup(QStringLiteral("<b>Rack</b> & \"Stage\"")), true},
        {"a 7,009-character name", CutTextTip::markup(longName), true},
        {"many lines", CutTextTip::markup(QStringLiteral("a line\n").repeated(500)), true},
        {"plain text as it stands", QStringLiteral("List them"), false},
        {"the name escaped on one line", QStringLiteral("<p style=\"white-space:pre\">") + longName + QStringLiteral("</p>"), false},
        {"a name escaped but not wrapped", QStringLiteral("<p style=\"white-space:pre\">a &lt;b&gt; c</p>"), true},
        {"markup let through", QStringLiteral("<p style=\"white-space:pre\"><b>x</b></p>"), false},
        {"a bare ampersand", QStringLiteral("<p style=\"white-space:pre\">Rack & Stage</p>"), false},
        {"lines past the bound", QStringLiteral("<p style=\"white-space:pre\">") + QStringLiteral("a<br>").repeated(200) +
                                     QStringLiteral("a</p>"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto why = fit::unboundedTip(c.tip);
        // The check returns the reason a tip fails, or nothing for a bounded one; a failure prints
        // that reason, or "bounded" when a bad tip got through.
        EXPECT_EQ(!why.has_value(), c.bounded) << why.value_or("bounded");
    }
}

// A widget whose tip is shown only when asked is found by the pointer's
// rounds, as much as a tip a property holds.
TEST(PageFit, TipsAreReadFromPropertiesAndFromWhatTheWidgetsShowWhenAsked) {
    // Answers the tip event itself and leaves the toolTip property empty, so a check that read
    // only properties would miss it.
    class AskedTip : public QWidget {
    public:
        QString tip;
        bool event(QEvent* event) override {
            if (event->type() != QEvent::ToolTip) return QWidget::event(event);
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
            return true;
        }
    };
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* asked = new AskedTip;
    asked->setMinimumSize(200, 100);
    column->addWidget(asked);
    auto* label = new QLabel(QStringLiteral("label"));
    column->addWidget(label);
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(300, 200);
    page.show();

    asked->tip = CutTextTip::markup(QStringLiteral("fine"));
    label->setToolTip(CutTextTip::markup(QStringLiteral("fine too")));
    EXPECT_TRUE(fit::unboundedTips(page).empty()) << fit::describe(fit::unboundedTips(page));
    asked->tip = QString(2000, QLatin1Char('w'));
    const auto shown = fit::unboundedTips(page);
    // Stops the test here on a wrong count, since the next line reads the first element.
    ASSERT_EQ(shown.size(), 1u) << fit::describe(shown);
    EXPECT_NE(shown[0].where.find("shown tip"), std::string::npos);
    // A label's raw tip is found as it holds it and as it shows it.
    label->setToolTip(QStringLiteral("raw"));
    // The asked widget still shows its 2000 letters, which is one finding; the label's raw tip
    // adds two, making three.
    EXPECT_EQ(fit::unboundedTips(page).size(), 3u) << fit::describe(fit::unboundedTips(page));
}

}  // namespace
}  // namespace rigmere::test::fit
