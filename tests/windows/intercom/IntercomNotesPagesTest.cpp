/*
 * Drives the overview, the channels list and the page of a single channel over generated shows,
 * and checks how notes and links travel through them. A test usually keeps a handle on the
 * NotesStore it gives the window: keys typed into a field are read back from the store, and
 * setNotes stands for a change made elsewhere that the fields must pick up. Links are tested by a
 * click in the middle of a rectangle the page reports, with the result read from the window's
 * selection. For a show of many roles the pages lane is held by a latch, so that the state before
 * and after the list arrives can be told apart.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>

#include "../../fixtures/intercom/ArcadiaGenerator.h"
#include "Grab.h"
#include "ReadGate.h"
#include "ShownIntercomWindow.h"
#include "intercom/IntercomFile.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/GrowingTextField.h"
#include "windows/common/LinkButton.h"
#include "windows/common/ReadQueue.h"
#include "windows/intercom/IntercomChannelView.h"
#include "windows/intercom/IntercomChannelsView.h"
#include "windows/intercom/IntercomNotesCard.h"
#include "windows/intercom/IntercomOverview.h"
#include "windows/intercom/IntercomWindow.h"

using namespace rigmere;
using Case = IntercomItem::Case;

namespace {

// Builds a new file on each call. A test that compares ids or keeps references into the index has
// to hold on to the one it gave the window.
std::shared_ptr<const IntercomFile> save() {
    return std::make_shared<const IntercomFile>(intercomtest::showSave(), "show.cca", std::nullopt);
}

shell::Dispatch noDispatch() { return {}; }

// The store starts with empty notes, so whatever a test finds there it put there itself. The
// pointer is shared with the window, which lets the test read what a page wrote and push changes
// back to it.
std::shared_ptr<NotesStore> memoryNotes(std::string system = "sys-4f2a") {
    return std::make_shared<NotesStore>(std::nullopt, "intercom", std::move(system), "Riverside Arena", FileNotes{},
                                        nullptr);
}

// The item is required here, because these tests each begin on a page they name.
struct ShownWindow : intercomtest::ShownIntercomWindow {
    ShownWindow(std::shared_ptr<const IntercomFile> file, std::shared_ptr<NotesStore> notes, IntercomItem item)
        : ShownIntercomWindow(std::move(file), noDispatch(), std::move(notes), std::move(item)) {}
};

}  // namespace

TEST(IntercomOverviewPage, HeadingFollowsTheShowNameAndTilesLeadOn) {
    auto notes = memoryNotes();
    ShownWindow shown(save(), notes, IntercomItem::of(Case::overview));
    auto* overview = dynamic_cast<IntercomOverview*>(shown.window.page());
    ASSERT_TRUE(overview);
    // With no show name given, the heading falls back to this name and the subtitle does not
    // repeat it. Once a show name is typed, the two trade places: the show name heads the page and
    // this one leads the subtitle.
    EXPECT_EQ(overview->title(), QStringLiteral("Riverside Arena"));
    EXPECT_FALSE(overview->subtitle().startsWith(QStringLiteral("Riverside Arena")));
    test::grabBoth(shown.window, QStringLiteral("intercom-window-overview"));

    IntercomNotesCard* card = overview->notesCard();
    ASSERT_TRUE(card->exportLink());
    // There are no notes to export yet; the first ones typed below enable the link.
    EXPECT_FALSE(card->exportLink()->isEnabled());
    card->showNameField()->setFocus();
    // The keys are sent one by one, so the store and the heading are updated after each letter
    // while the field is still being typed in.
    QTest::keyClicks(card->showNameField(), QStringLiteral("Gala"));
    EXPECT_EQ(notes->notes().showName, "Gala");
    EXPECT_EQ(overview->title(), QStringLiteral("Gala"));
    EXPECT_TRUE(overview->subtitle().startsWith(QStringLiteral("Riverside Arena \u00B7 ")));
    EXPECT_TRUE(card->exportLink()->isEnabled());
    EXPECT_EQ(card->showNameField()->cursorPosition(), 4);

    // The lines about the system go to the store; a change from elsewhere
    // reaches the field while the show name keeps its cursor.
    card->aboutField()->setFocus();
    QTest::keyClicks(card->aboutField(), QStringLiteral("Two stages"));
    EXPECT_EQ(notes->notes().text, "Two stages");
    // setNotes replaces the notes as a whole, so the change starts from a copy of the current
    // ones. Starting from empty notes would drop the show name and the text just typed.
    FileNotes changed = notes->notes();
    changed.set("channel", 1, "Band");
    notes->setNotes(changed);
    EXPECT_EQ(card->aboutField()->text(), QStringLiteral("Two stages"));
    // Position 10 is the end of "Two stages". A change that leaves this text alone must not set
    // the field again, as that would send a text edit's cursor back to the start.
    EXPECT_EQ(card->aboutField()->textCursor().position(), 10);
    // Now the text itself differs from the field's, so the field has to follow even though it was
    // the last one typed in.
    changed.text = "Three stages";
    notes->setNotes(changed);
    EXPECT_EQ(card->aboutField()->text(), QStringLiteral("Three stages"));

    // The Roles tile opens the roles page; the departments table its departments.
    auto* roles = overview->tileWidgets().front();
    intercomtest::releaseClick(roles, QRectF(roles->rect()).center());
    EXPECT_EQ(shown.window.selection(), IntercomItem::of(Case::roles));
}

TEST(IntercomOverviewPage, DepartmentRowOpensTheDepartmentAndLooseNotesHaveNoLinks) {
    ShownWindow shown(save(), memoryNotes(), IntercomItem::of(Case::overview));
    auto* overview = dynamic_cast<IntercomOverview*>(shown.window.page());
    ASSERT_TRUE(overview);
    QWidget* table = overview->departmentsTable();
    const auto& first = overview->model().departments.front();
    // The first row sits under the header band.
    intercomtest::releaseClick(table, QPointF(40, 30));
    EXPECT_EQ(shown.window.selection(), IntercomItem::department(first.code));

    // A card made outside the window, for a store with an empty system. It makes neither link, so
    // both getters return null, and the name field shows a general placeholder.
    auto memory = memoryNotes("");
    IntercomNotesCard loose(memory, "", false, nullptr, nullptr);
    EXPECT_FALSE(loose.exportLink());
    EXPECT_FALSE(loose.importLink());
    EXPECT_EQ(loose.showNameField()->placeholderText(), QStringLiteral("The show"));
}

TEST(IntercomChannelsPage, NotesEditInPlaceAndDecideTheFilter) {
    auto notes = memoryNotes();
    auto file = save();
    ShownWindow shown(file, notes, IntercomItem::of(Case::channels));
    auto* page = dynamic_cast<IntercomChannelsView*>(shown.window.page());
    ASSERT_TRUE(page);
    const auto& channels = file->index()->system().channels;
    // Notes are kept under the channel's id, not its position in the list, so the ids are what the
    // fields and the store are asked for.
    const int64_t first = channels[0].id, second = channels[1].id;
    EXPECT_EQ(page->countText(), QString::number(channels.size()) + QStringLiteral(" channels"));
    test::grabBoth(shown.window, QStringLiteral("intercom-window-channels"));

    QLineEdit* field = page->noteField(first);
    ASSERT_TRUE(field);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Band talkback"));
    EXPECT_EQ(notes->notes().channel(first), "Band talkback");
    // Another note saved elsewhere reaches its field; the one typed in stays
    // the same widget with its cursor.
    FileNotes changed = notes->notes();
    // Changes a different channel from the one being typed in, so the check can tell an update of
    // one field from a rebuild of them all.
    changed.set("channel", second, "Video");
    notes->setNotes(changed);
    // The pointers are compared, since a new field with the same text would still have lost the
    // focus and the cursor. Position 13 is the end of "Band talkback".
    EXPECT_EQ(page->noteField(first), field);
    EXPECT_EQ(field->cursorPosition(), 13);
    EXPECT_EQ(page->noteField(second)->text(), QStringLiteral("Video"));
    // Blanks typed into a note remove it and read back empty.
    QTest::keyClicks(page->noteField(second), QStringLiteral(" "));
    QLineEdit* video = page->noteField(second);
    // With everything selected, the next key replaces the text instead of adding to it, which
    // leaves the note a single blank.
    video->selectAll();
    QTest::keyClicks(video, QStringLiteral(" "));
    EXPECT_EQ(video->text(), QString());
    EXPECT_EQ(notes->notes().channel(second), "");

    // A search that only the note matches keeps the row until the note changes.
    shown.window.searchField()->setText(QStringLiteral("talkback"));
    // The word is in the note typed above and in no channel's own details, so exactly one row is
    // left.
    ASSERT_EQ(page->model().rows.size(), 1u);
    EXPECT_EQ(page->countText(), QStringLiteral("1 of ") + QString::number(channels.size()));
    QLineEdit* kept = page->noteField(first);
    // The first key replaces the whole note with "B", which no longer matches the search, yet the
    // other three keys go to the same pointer. The field therefore has to outlive its row until
    // the typing is over.
    kept->selectAll();
    QTest::keyClicks(kept, QStringLiteral("Band"));
    EXPECT_TRUE(page->model().rows.empty());
    EXPECT_EQ(page->countText(), QStringLiteral("0 of ") + QString::number(channels.size()));
    // Lets work posted by the row's removal run before the search is cleared.
    QApplication::processEvents();

    // The channel's name opens its page.
    shown.window.searchField()->clear();
    const QRectF name = page->canvas()->nameRect(second);
    // An empty rectangle would mean that the channel is not laid out, and the click would then
    // test nothing.
    ASSERT_FALSE(name.isEmpty());
    intercomtest::releaseClick(page->canvas(), name.center());
    EXPECT_EQ(shown.window.selection(), IntercomItem::channel(second));
}

// A save of many roles has its Channels list worded away from the window
// (each channel is held by thousands of roles): while the pages' line is
// held the page shows its heading alone, and a search or a note typed
// leaves the list shown as it was, the field typed in keeping its text,
// cursor and focus; then the page shows what a list worded at once shows
// for that search and those notes, row for row. A page left meanwhile drops
// what comes for it.
TEST(IntercomChannelsPage, TheListOfManyRolesIsWordedAwayFromTheWindow) {
    // Forty roles over the limit up to which the list is made at once, so this page has to wait
    // for its rows.
    const auto file = std::make_shared<const IntercomFile>(
        intercomtest::showSave({.roles = int(IntercomChannelsModel::madeAtOnceUpTo) + 40, .channels = 8, .keysPerRole = 2}),
        "big.cca", std::nullopt);
    auto notes = memoryNotes();
    // Builds the same list directly on this thread and compares the page with it. The notes are
    // read at the time of the call, so it must run after the typed note has reached the store. The
    // row count is returned so that the caller can also rule out two lists that agree because both
    // are wrong or empty.
    const auto wordedAtOnce = [&](const IntercomChannelsView& page, const char* search) {
        const IntercomChannelsModel atOnce(*file->index(), notes->notes(), Query(search));
        EXPECT_EQ(page.query().raw(), search);
        EXPECT_EQ(page.countText().toStdString(), atOnce.count.text()) << search;
        EXPECT_TRUE(page.model().rows == atOnce.rows) << search;
        return atOnce.rows.size();
    };
    const auto& channels = file->index()->system().channels;
    const int64_t sound = channels[2].id;
    // Pins the name behind index 2, since the searches below count on "sound" matching this
    // channel.
    ASSERT_EQ(channels[2].name, "Sound");
    // Starts on the overview, so that the channels page is first made while the lane is held.
    ShownWindow shown(file, notes, IntercomItem::of(Case::overview));
    // Declared outside the blocks because it follows the page through all of them, and turns null
    // when the page is deleted at the end.
    QPointer<IntercomChannelsView> page;
    QObject holder;
    {
        test::Latch pages;
        // The lane has to be held before the selection changes; otherwise the list could be ready
        // before the checks below.
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        shown.window.setSelection(IntercomItem::of(Case::channels));
        page = dynamic_cast<IntercomChannelsView*>(shown.window.page());
        ASSERT_TRUE(page);
        QApplication::processEvents();
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->rowsShown()) << "the list was worded on the window's thread";
        EXPECT_TRUE(page->countText().isEmpty());
        // Without rows there are no fields either, so the lookup returns null.
        EXPECT_FALSE(page->noteField(sound));
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->rowsShown());
    EXPECT_EQ(wordedAtOnce(*page, ""), channels.size());

    {
        test::Latch pages;
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        // Five searches arrive while none can be answered. Whatever is done with the four in
        // between, the page has to end on the last one.
        for (const char* typed : {"s", "so", "sou", "soun", "sound"})
            shown.window.searchField()->setText(QString::fromUtf8(typed));
        QApplication::processEvents();
        ASSERT_TRUE(page);
        // query() tells which search the shown rows answer, not what stands in the search field.
        // That is why it is still empty here and "sound" after the reads.
        EXPECT_EQ(page->query().raw(), "") << "the list was worded on the window's thread";
        EXPECT_EQ(page->model().rows.size(), channels.size());
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    ASSERT_TRUE(page);
    EXPECT_EQ(wordedAtOnce(*page, "sound"), 1u);

    // A note typed in the one row kept: the store has each key at once, the
    // field keeps what was typed while the list is worded again, and the
    // list that comes has the note with the field still the one typed in.
    QLineEdit* field = page->noteField(sound);
    ASSERT_TRUE(field);
    field->setFocus();
    // Asks the window for its focus widget, which holds even when the window is not the active one
    // and the field's hasFocus() would be false.
    ASSERT_EQ(shown.window.focusWidget(), field);
    {
        test::Latch pages;
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        QTest::keyClicks(field, QStringLiteral("Band talkback"));
        QApplication::processEvents();
        ASSERT_TRUE(page);
        EXPECT_EQ(notes->notes().channel(sound), "Band talkback");
        // The one row kept is the channel typed in, so front() is its row. Its note lags behind
        // the store until the new list comes.
        EXPECT_EQ(page->model().rows.front().note, "") << "the list was worded on the window's thread";
        EXPECT_EQ(field->text(), QStringLiteral("Band talkback"));
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    ASSERT_TRUE(page);
    EXPECT_EQ(wordedAtOnce(*page, "sound"), 1u);
    EXPECT_EQ(page->model().rows.front().note, "Band talkback");
    EXPECT_EQ(page->noteField(sound), field);
    EXPECT_EQ(field->text(), QStringLiteral("Band talkback"));
    EXPECT_EQ(field->cursorPosition(), 13);
    EXPECT_EQ(shown.window.focusWidget(), field);

    {
        test::Latch pages;
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        // Clearing the search asks for another list, and the page is left before that list can be
        // made.
        shown.window.searchField()->clear();
        shown.window.setSelection(IntercomItem::of(Case::overview));
        // Deferred deletes wait for control to return to an event loop, which does not happen
        // inside a test, so they are sent by hand. The page is then really gone, and the result
        // arriving after the latch opens finds no page.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(page);
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    EXPECT_TRUE(dynamic_cast<IntercomOverview*>(shown.window.page()));
}

// A label of 100,000 characters without a space: its cell shows a few lines
// cut with "…" and its tooltip as much of it as a tip holds, so the row stays
// as short as a few lines and the page opens and filters like any other.
TEST(IntercomChannelsPage, AVeryLongLabelShowsAFewLinesAndItsTooltipAsMuchAsATipHolds) {
    intercomtest::ShowOptions options;
    // Four characters at a time, so 25,000 copies give exactly 100,000.
    std::string label;
    while (label.size() < 100000) label += "Wx9-";
    options.firstChannelLabel = label;
    auto file = std::make_shared<const IntercomFile>(intercomtest::saveOf(intercomtest::generateShow(options)),
                                                     "long.cca", std::nullopt);
    ShownWindow shown(file, memoryNotes(), IntercomItem::of(Case::channels));
    auto* page = dynamic_cast<IntercomChannelsView*>(shown.window.page());
    ASSERT_TRUE(page);
    const auto& channels = file->index()->system().channels;
    ASSERT_EQ(channels[0].name, label);
    IntercomChannelsCanvas* canvas = page->canvas();
    // The second channel has an ordinary label, so its height is the measure of one line. It is
    // asserted to be above zero because an empty rectangle would make the bounds below
    // meaningless.
    const double oneLine = canvas->nameRect(channels[1].id).height();
    ASSERT_GT(oneLine, 0);

    // Run once with the full list and once filtered. The search is in lower case while the label
    // has "Wx9", so a match also shows that case is ignored.
    for (const QString& search : {QString(), QStringLiteral("wx9")}) {
        shown.window.searchField()->setText(search);
        QApplication::processEvents();
        ASSERT_EQ(page->model().rows.front().id, channels[0].id) << search.toStdString();
        const QRectF name = canvas->nameRect(channels[0].id);
        // The bounds are set in lines, not in a fixed height: with a line of 16, the name must be
        // over 24 and at most 64.5 high. The half unit leaves room for rounding.
        EXPECT_GT(name.height(), 1.5 * oneLine) << search.toStdString();
        EXPECT_LE(name.height(), 4 * oneLine + 0.5) << search.toStdString();

        // The event carries the position in the canvas's coordinates and on the screen. sendEvent
        // delivers it before returning, so the tip's text can be read right after.
        QHelpEvent help(QEvent::ToolTip, name.center().toPoint(), canvas->mapToGlobal(name.center().toPoint()));
        QApplication::sendEvent(canvas, &help);
        QTextDocument tip;
        tip.setHtml(QToolTip::text());
        // The tip is read as rich text and turned into plain text, with its line breaks removed,
        // because a break inside the label would spoil the comparison below. In this loop the name
        // shown means the tip's text and hides the window.
        const QString shown = tip.toPlainText().remove(QLatin1Char('\n'));
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << search.toStdString();
        // The one character over the limit is the ellipsis.
        EXPECT_LE(shown.size(), CutTextTip::mostCharacters + 1) << search.toStdString();
        // A lower bound for the tip: it must hold at least the first 2,000 characters of the label
        // in one piece.
        EXPECT_TRUE(shown.contains(QString::fromStdString(label.substr(0, 2000)))) << search.toStdString();
        // Hidden so that the second round cannot read the text left by the first.
        QToolTip::hideText();
    }
}

TEST(IntercomChannelPage, NoteAndHolders) {
    auto notes = memoryNotes();
    auto file = save();
    const IntercomChannel& channel = file->index()->system().channels.front();
    ShownWindow shown(file, notes, IntercomItem::channel(channel.id));
    auto* page = dynamic_cast<IntercomChannelView*>(shown.window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->countsText().toStdString(), page->model().counts.text());
    test::grabBoth(shown.window, QStringLiteral("intercom-window-channel"));

    page->noteField()->setFocus();
    // Blanks after a word are kept, or it would be impossible to type a second word. Blanks alone
    // do not count as a note and are dropped further down.
    QTest::keyClicks(page->noteField(), QStringLiteral("Stage  "));
    EXPECT_EQ(notes->notes().channel(channel.id), "Stage  ");  // as typed
    page->noteField()->selectAll();
    QTest::keyClick(page->noteField(), Qt::Key_Delete);
    QTest::keyClicks(page->noteField(), QStringLiteral("  "));
    EXPECT_EQ(notes->notes().channel(channel.id), "");
    // Beyond an empty text, the entry itself is gone, so the store does not fill up with blank
    // notes.
    EXPECT_TRUE(notes->notes().items.empty());
    EXPECT_EQ(page->noteField()->text(), QString());  // blanks read back empty

    ASSERT_FALSE(page->model().rows.empty());
    auto* holders = static_cast<IntercomChannelHolders*>(page->holdersTable());
    // Copied, not referenced: the click moves the window to another page, and the row is still
    // needed after it.
    const auto row = page->model().rows.front();
    intercomtest::releaseClick(holders, holders->roleRect(0).center());
    EXPECT_EQ(shown.window.selection(), IntercomItem::role(row.roleId));
}

TEST(IntercomChannelPage, DepartmentTextOpensTheDepartment) {
    auto file = save();
    const IntercomChannel& channel = file->index()->system().channels.front();
    ShownWindow shown(file, memoryNotes(), IntercomItem::channel(channel.id));
    auto* page = dynamic_cast<IntercomChannelView*>(shown.window.page());
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->model().rows.empty());
    auto* holders = static_cast<IntercomChannelHolders*>(page->holdersTable());
    // The same row holds two links. This rectangle leads to the department, while the one around
    // the role's name leads to the role.
    intercomtest::releaseClick(holders, holders->departmentRect(0).center());
    EXPECT_EQ(shown.window.selection(), IntercomItem::department(page->model().rows.front().departmentCode));
}

TEST(IntercomChannelPage, DepartmentTextOpensTheDepartmentByItsOwnCode) {
    // A right-to-left code shows kept apart from the words beside it; its
    // link still opens the department by the code the roles' names give.
    const std::string code = "\u05E9\u05DC\u05D5\u05DD";
    intercomtest::ShowOptions options;
    // Swaps the department in a role's label, so "A LX 1" gets the new code between "A" and "1".
    // The blanks are part of the match, so the same letters inside a longer word are left alone,
    // and four characters are replaced to cover both blanks.
    options.relabel = [code](std::string label) {
        if (const size_t at = label.find(" LX "); at != std::string::npos) label.replace(at, 4, " " + code + " ");
        return label;
    };
    auto file = std::make_shared<const IntercomFile>(intercomtest::showSave(options), "show.cca", std::nullopt);
    const IntercomIndex& index = *file->index();
    // Shows that the index took the new code from the labels; without this department the search
    // below could find no row.
    ASSERT_TRUE(index.department(code));
    // Which channels the department holds depends on the generated show, so they are tried in turn
    // and the first one with a matching row is tested. The return ends the test there.
    for (const IntercomChannel& channel : index.system().channels) {
        const IntercomChannelModel model(index, channel);
        const auto row = std::find_if(model.rows.begin(), model.rows.end(),
                                      [&](const auto& r) { return r.departmentCode == code; });
        if (row == model.rows.end()) continue;
        // The shown text is wrapped in U+2068 and U+2069, which isolate its direction from the
        // words around it. The link must not use this text as the code, since the index knows the
        // code without the two marks.
        EXPECT_EQ(row->department.text(), "\u2068" + code + "\u2069");
        ShownWindow shown(file, memoryNotes(), IntercomItem::channel(channel.id));
        auto* page = dynamic_cast<IntercomChannelView*>(shown.window.page());
        ASSERT_TRUE(page);
        auto* holders = static_cast<IntercomChannelHolders*>(page->holdersTable());
        // The row number comes from the model built above. It fits the page's table because both
        // are made from the same index and channel.
        intercomtest::releaseClick(holders, holders->departmentRect(size_t(row - model.rows.begin())).center());
        EXPECT_EQ(shown.window.selection(), IntercomItem::department(code));
        return;
    }
    // Reached when no channel had such a row, so the test fails instead of passing without having
    // checked a link.
    FAIL() << "no channel is held by the department";
}
