/*
 * Checks how a document is read through a Dispatch, whose reader decides the kind and whose
 * network step runs for presets alone. A fake dispatch picks the outcome from the bytes and notes
 * its calls in a Recorder, so the tests can tell what was reached as well as what came back. The
 * last test opens a real folder on disk.
 */
#include "windows/shell/model/ViewedDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "util/UserError.h"

using namespace rigmere;
using namespace rigmere::shell;

namespace {

// The dispatch's functions hold a reference to this, so it must outlive them.
struct Recorder {
    std::vector<std::string> names;
    int attachments = 0;
};

// "rig" bytes open as a switch rig,
// "refuse" throws, anything else is a preset named after its bytes.
Dispatch recordingDispatch(Recorder& recorder, bool attachmentFails) {
    Dispatch dispatch;
    dispatch.read = [&recorder](std::string_view data, const std::string& name,
                                std::optional<Instant>) -> Dispatch::Opened {
        // Noted before the bytes are judged, so a refused read leaves its name here too.
        recorder.names.push_back(name);
        if (data == "refuse") throw UserError("This XML is not a Dante Controller preset.");
        if (data == "rig")
            return std::make_shared<const SwitchRig>(SwitchRig::Source::config, "Rig", std::vector<SwitchConfig>{});
        Preset preset;
        preset.name = std::string(data);
        return preset;
    };
    dispatch.attachNetwork = [&recorder, attachmentFails](PresetIndex&) {
        // Counted before the throw, so a failed attachment still counts as an attempt.
        ++recorder.attachments;
        if (attachmentFails) throw UserError("The network system cannot be read.");
    };
    return dispatch;
}

}  // namespace

TEST(ViewedDocument, PresetIsIndexedWithItsNetworkAndOtherKindsPassThrough) {
    Recorder recorder;
    const Dispatch dispatch = recordingDispatch(recorder, false);
    ViewedDocument preset = ViewedDocument::read({"Stage", "stage.xml", std::nullopt}, dispatch);
    EXPECT_EQ(preset.kind(), ViewedDocument::Kind::dante);
    // Stops the test here when there is no preset, since the next line dereferences it.
    ASSERT_TRUE(preset.dante());
    EXPECT_EQ(preset.dante()->preset().name, "Stage");
    EXPECT_EQ(preset.fileName(), "stage.xml");
    EXPECT_EQ(recorder.attachments, 1);

    ViewedDocument rig = ViewedDocument::read({"rig", "switch.cfg", std::nullopt}, dispatch);
    EXPECT_EQ(rig.kind(), ViewedDocument::Kind::switches);
    EXPECT_TRUE(rig.switches());
    EXPECT_FALSE(rig.dante());
    EXPECT_EQ(recorder.attachments, 1) << "only presets are joined to a network";
}

TEST(ViewedDocument, UnreadableNetworkSystemOpensThePresetWithoutNetworkData) {
    Recorder recorder;
    // The attachment's UserError must not escape the read: the preset opens all the same, only
    // with its network left empty.
    ViewedDocument preset = ViewedDocument::read({"Stage", "stage.xml", std::nullopt}, recordingDispatch(recorder, true));
    ASSERT_TRUE(preset.dante());
    EXPECT_FALSE(preset.dante()->network().has_value());
}

TEST(ViewedDocument, ReaderErrorsPassUnchangedAndNamelessFilesStillOpen) {
    Recorder recorder;
    const Dispatch dispatch = recordingDispatch(recorder, false);
    try {
        ViewedDocument::read({"refuse", "x.xml", std::nullopt}, dispatch);
        FAIL() << "opened";
    } catch (const UserError& error) {
        // The reader's own wording arrives whole, with no file name or prefix added.
        EXPECT_STREQ(error.what(), "This XML is not a Dante Controller preset.");
    }
    EXPECT_NO_THROW(ViewedDocument::read({"Untitled", "", std::nullopt}, dispatch));
    // The empty name reached the reader as it was, with no substitute put in its place.
    EXPECT_EQ(recorder.names.back(), "");
}

TEST(ViewedDocument, FoldersHaveNoDocumentContent) {
    Recorder recorder;
    // The process id keeps runs at the same time out of each other's folder.
    const std::string name = "rigmere-document-folder-" + std::to_string(::getpid());
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    try {
        // The trailing slash checks that the message still names the folder by its last component
        // rather than by an empty name.
        ViewedDocument::open(folder.string() + "/", recordingDispatch(recorder, false));
        FAIL() << "opened";
    } catch (const UserError& error) {
        EXPECT_EQ(std::string(error.what()), "\u201C" + name + "\u201D is a folder, not a file.");
    }
    EXPECT_TRUE(recorder.names.empty()) << "a folder never reaches the dispatch";
    std::filesystem::remove_all(folder);
}
