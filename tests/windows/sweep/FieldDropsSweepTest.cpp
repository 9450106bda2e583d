// Every text field of every window family (a search field, a notes card, a
// channel's note), on every page the render mode photographs, takes what is
// typed and pasted but not a dropped file: a file manager's drag carries the
// file's address as text too, and a field would write it, override and all,
// where the user writes. The fields are found on each page, not listed.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "FieldDrop.h"
#include "PageWalk.h"
#include "TypedFields.h"

namespace rigmere::test {
namespace {

using walk::Family;

FileNotes someNotes() {
    FileNotes notes;
    notes.showName = "Riverside";
    notes.text = "Stage left";
    notes.set("channel", 1, "Band talkback");
    return notes;
}

TEST(FieldDropsSweep, NoTextFieldOfAnyWindowTakesADroppedFile) {
    const std::string examples = RIGMERE_EXAMPLES;
    const std::vector<walk::Fixture> fixtures = {
        {Family::dante, examples + "/festival-stage.xml", std::nullopt, examples + "/festival-stage-network.json", {},
         std::nullopt},
        {Family::intercom, examples + "/riverside-arena_2024-05-01_14-30.cca", std::nullopt, std::nullopt, someNotes(),
         std::nullopt},
        {Family::console, examples + "/tour-show.ses", std::nullopt, std::nullopt, {}, std::nullopt},
        {Family::switches, examples + "/riverside-switches", std::nullopt, std::nullopt, {}, std::nullopt},
    };
    const std::unique_ptr<QMimeData> file(fileDrag(QStringLiteral("/home/sam/notes \u202Etxt.exe")));
    std::map<Family, int> fieldsSeen;
    for (const walk::Fixture& fixture : fixtures) {
        walk::walk(fixture, walk::Frame{}, [&](const walk::Visit& visit) {
            for (QWidget* field : visit.root->findChildren<QWidget*>()) {
                if (!isTypedInto(*field)) continue;
                ++fieldsSeen[fixture.family];
                const QString before = fieldText(*field);
                EXPECT_FALSE(dropOnto(*field, *file))
                    << walk::familyName(fixture.family) << " " << visit.shot << ": " << className(*field)
                    << " takes the file";
                EXPECT_EQ(fieldText(*field), before) << walk::familyName(fixture.family) << " " << visit.shot;
            }
        });
    }
    // Each window has its search field at least: the walk reached them.
    for (const Family family : walk::families) EXPECT_GT(fieldsSeen[family], 0) << walk::familyName(family);
}

}  // namespace
}  // namespace rigmere::test
