#include <gtest/gtest.h>

#include <algorithm>

#include "FakeTextEngine.h"
#include "drawing/Composer.h"
#include "drawing/Ink.h"

using namespace rigmere;
using Kind = RecordedItem::Kind;

namespace {

ReportMeta sampleMeta() {
    ReportMeta meta;
    meta.reportTitle = "Patch report";
    meta.subject = "FOH";
    meta.fileName = "show.xml";
    meta.generated = "today";
    meta.appVersion = "1.2";
    return meta;
}

// A composer in the counting pass (no canvas) measuring with the fake engine,
// recording what it would draw.
struct Fixture {
    fakes::FakeTextEngine engine;
    ComposerRecording rec;
    Composer c;
    explicit Fixture(int totalPages = 0, ReportMeta meta = sampleMeta()) : c(nullptr, std::move(meta), totalPages, engine) {
        c.setRecording(&rec);
    }
    // Items below the running header and above the footer of a page.
    std::vector<RecordedItem> content(int page = 0) const {
        std::vector<RecordedItem> out;
        for (const auto& item : rec.items)
            if ((page == 0 || item.page == page) && item.kind != Kind::page && item.rect.top() >= 50 &&
                item.rect.top() < c.pageSize().height() - 45 && !(item.kind == Kind::fill && item.color == Ink::paper()))
                out.push_back(item);
        return out;
    }
    std::vector<QString> contentTexts(int page = 0) const {
        std::vector<QString> out;
        for (const auto& item : content(page))
            if (item.kind == Kind::text) out.push_back(item.text);
        return out;
    }
};

}  // namespace

TEST(Composer, PagesOpenOnDemandInTheirOrientation) {
    Fixture f;
    EXPECT_EQ(f.c.pageNumber(), 0);
    f.c.paragraph("Hello");  // one 10.8-point line measures 12
    EXPECT_EQ(f.c.pageNumber(), 1);
    EXPECT_EQ(f.c.pageSize(), QSizeF(612, 792));
    EXPECT_DOUBLE_EQ(f.c.y(), 60 + 12 + 5);

    f.c.beginPage(true);
    EXPECT_EQ(f.c.pageSize(), QSizeF(792, 612));
    EXPECT_DOUBLE_EQ(f.c.contentWidth(), 708);
    EXPECT_DOUBLE_EQ(f.c.contentBottom(), 560);
    f.c.ensure(600);
    EXPECT_EQ(f.c.pageNumber(), 3);
    EXPECT_EQ(f.c.pageSize(), QSizeF(612, 792));

    f.c.setLandscapeByDefault(true);
    f.c.breakUnlessNearTop();  // y is 60: keeps the page
    EXPECT_EQ(f.c.pageNumber(), 3);
    f.c.setY(210);
    f.c.breakUnlessNearTop();
    EXPECT_EQ(f.c.pageNumber(), 3);
    f.c.setY(210.5);
    f.c.breakUnlessNearTop();
    EXPECT_EQ(f.c.pageNumber(), 4);
    EXPECT_EQ(f.c.pageSize(), QSizeF(792, 612));
    EXPECT_EQ(f.c.finish(), 4);

    Fixture fresh;
    fresh.c.breakUnlessNearTop();
    EXPECT_EQ(fresh.c.pageNumber(), 1);
}

TEST(Composer, RunningHeaderAndFooterCarryThePageCount) {
    for (int total : {0, 7}) {
        Fixture f(total);
        for (int i = 0; i < 3; ++i) f.c.beginPage();
        const auto page3 = f.rec.texts(3);
        const QString expected = total ? "Page 3 of 7" : "Page 3";
        EXPECT_NE(std::find(page3.begin(), page3.end(), expected), page3.end()) << expected.toStdString();
        EXPECT_NE(std::find(page3.begin(), page3.end(), "Rigmere 1.2 \u00B7 generated today"), page3.end());
        EXPECT_NE(std::find(page3.begin(), page3.end(), "PATCH REPORT"), page3.end());  // the running style upper-cases
        EXPECT_NE(std::find(page3.begin(), page3.end(), "show.xml"), page3.end());
    }
    // Rules under the header and above the footer.
    Fixture f;
    f.c.beginPage(true);
    auto lines = f.rec.ofKind(Kind::line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].rect.top(), 44);
    EXPECT_DOUBLE_EQ(lines[1].rect.top(), 572);
    EXPECT_DOUBLE_EQ(lines[1].rect.right(), 750);
}

TEST(Composer, SingleLineTextIsCutWithAnEllipsisAndAligned) {
    ReportMeta meta = sampleMeta();
    meta.fileName = std::string(100, 'x');
    Fixture f(0, meta);
    f.c.beginPage();
    // The centre footer box is 528 × 0.4 = 211.2 wide; a 6.8-point character is 3.4 wide.
    const auto footer = std::find_if(f.rec.items.begin(), f.rec.items.end(),
                                     [](const RecordedItem& i) { return i.text.startsWith("xxx"); });
    ASSERT_NE(footer, f.rec.items.end());
    EXPECT_EQ(footer->text, QString(61, 'x') + QString::fromUtf8("\u2026"));
    EXPECT_LE(footer->rect.width(), 211.2);
    EXPECT_NEAR(footer->rect.center().x(), 42 + 528 * 0.3 + 211.2 / 2, 1e-9);

    const auto page = std::find_if(f.rec.items.begin(), f.rec.items.end(),
                                   [](const RecordedItem& i) { return i.text == "Page 1"; });
    ASSERT_NE(page, f.rec.items.end());
    EXPECT_NEAR(page->rect.right(), 570, 1e-9);  // drawn whole, right-aligned
}

TEST(Composer, MeasureIsAWholeNumberOfPoints) {
    Fixture f;
    EXPECT_EQ(f.c.measure("", TextStyle::body(), 100), 0);
    EXPECT_EQ(f.c.measure("one", TextStyle::body(), 100), 12);   // 10.8 → 11, + 1
    EXPECT_EQ(f.c.measure("one two", TextStyle::body(), 20), 23);  // two lines: 21.6 → 22, + 1
    EXPECT_EQ(f.c.measure("a b", TextStyle::body(), 0), f.c.measure("a b", TextStyle::body(), 1));
    EXPECT_EQ(f.c.measure("a b", TextStyle::body(), -5), 23);
}

TEST(Composer, BlocksKeepTheirRoomAndSpacing) {
    Fixture f;
    f.c.facts({});
    f.c.keyValues({});
    f.c.paragraph("");
    f.c.table({Column{"A"}}, {});
    EXPECT_EQ(f.c.pageNumber(), 0);
    EXPECT_TRUE(f.rec.items.empty());
    EXPECT_DOUBLE_EQ(f.c.y(), 0);

    f.c.titleBlock("", "");
    EXPECT_EQ(f.c.pageNumber(), 1);
    EXPECT_DOUBLE_EQ(f.c.y(), 72);

    f.c.facts({{"12", "devices"}, {"3", "problems"}});
    EXPECT_DOUBLE_EQ(f.c.y(), 130);
    f.c.subhead("Clocks");
    EXPECT_DOUBLE_EQ(f.c.y(), 147);

    // A band needs 18 + 40 below the cursor.
    f.c.setY(680);
    f.c.sectionBand("Devices", "4 devices");
    EXPECT_EQ(f.c.pageNumber(), 1);
    EXPECT_DOUBLE_EQ(f.c.y(), 703);
    f.c.setY(690);
    f.c.sectionBand("Devices");
    EXPECT_EQ(f.c.pageNumber(), 2);
    EXPECT_DOUBLE_EQ(f.c.y(), 83);
    EXPECT_EQ(f.contentTexts(2), std::vector<QString>{"Devices"});
}

TEST(Composer, KeyValuesLayOutInRowsWithADashForEmptyValues) {
    Fixture f;
    f.c.keyValues({{"Name", "Stage box"}, {"Model", ""}, {"Rate", "48 kHz"}}, 0);
    EXPECT_EQ(f.contentTexts(), (std::vector<QString>{"NAME", "Stage box", "MODEL", "\u2014", "RATE", "48 kHz"}));
    // One pair per row, each 12 (an 8.5-point line) + 13 high, then 4 below.
    EXPECT_DOUBLE_EQ(f.c.y(), 60 + 3 * 25 + 4);
    const auto items = f.content();
    EXPECT_DOUBLE_EQ(items[2].rect.top(), 85);
    EXPECT_DOUBLE_EQ(items[2].rect.left(), 42);

    Fixture three;
    three.c.keyValues({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    const auto cells = three.content();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_DOUBLE_EQ(cells[4].rect.left(), 42 + 2 * 176);
    EXPECT_DOUBLE_EQ(cells[4].rect.width(), 166);
    EXPECT_DOUBLE_EQ(cells[6].rect.top(), 85);  // the fourth pair starts the second row
}

TEST(Composer, ParagraphTallerThanAPageContinuesOnTheNextInsteadOfRunningOff) {
    Fixture f;
    QStringList lines;
    for (int i = 0; i < 100; ++i) lines << QString("line %1").arg(i);
    const std::string text = lines.join('\n').toStdString();
    f.c.paragraph(text);
    // 10.8-point lines: 62 fit between 60 and 740, the other 38 go on page 2.
    EXPECT_EQ(f.c.pageNumber(), 2);
    EXPECT_NEAR(f.c.y(), 60 + 38 * 10.8 + 6, 1e-6);
    for (const auto& item : f.content()) {
        if (item.kind == Kind::text) {
            EXPECT_LE(item.rect.bottom() - 2, f.c.contentBottom() + 1e-6);
        }
    }

    // A paragraph that fits a page is not cut: it moves when its first 60 points do not fit.
    Fixture g;
    g.c.beginPage();
    g.c.setY(700);
    g.c.paragraph(lines.mid(0, 10).join('\n').toStdString());
    EXPECT_EQ(g.c.pageNumber(), 2);
    EXPECT_DOUBLE_EQ(g.c.y(), 60 + 109 + 5);
}

TEST(Composer, BandNotesStayOnTheBandsLineTakingTheRoomTheTitleLeaves) {
    // Portrait: the note's box runs from 300 to 564; 8-point notes are 4 a
    // character wide, the 9.5-point title "Network" 33.25 wide from 48.
    struct Case {
        std::string note;
        double left;  // where the note starts
        bool cut;
    } cases[] = {
        {std::string(20, 'n'), 564 - 80, false},   // fits its box: right-aligned as ever
        {std::string(80, 'n'), 564 - 320, false},  // wider: reaches left into the free room
        {std::string(150, 'n'), 93.25, true},      // wider than the room: cut with "…" after the title's end + 12
    };
    for (const Case& k : cases) {
        Fixture f;
        f.c.beginPage();
        f.c.sectionBand("Network", k.note);
        const auto items = f.content();
        const auto note = std::find_if(items.begin(), items.end(), [](const RecordedItem& i) {
            return i.kind == Kind::text && i.text.startsWith("n");
        });
        ASSERT_NE(note, items.end());
        EXPECT_EQ(note->text.endsWith(QChar(0x2026)), k.cut) << k.note.size();
        EXPECT_GE(note->rect.left(), k.left - 1e-9) << k.note.size();
        if (!k.cut) {
            EXPECT_DOUBLE_EQ(note->rect.left(), k.left);
        }
        EXPECT_LE(note->rect.right(), 564 + 1e-9);
        EXPECT_DOUBLE_EQ(note->rect.top(), 65);  // one line, at the band's note position
    }
}
