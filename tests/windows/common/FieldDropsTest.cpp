#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <memory>

#include "FieldDrop.h"
#include "windows/common/Faces.h"
#include "windows/common/FieldDrops.h"
#include "windows/common/FieldEscape.h"
#include "windows/common/GrowingTextField.h"

using namespace rigmere;

// A file dragged from a file manager carries its address as text as well:
// a field the user writes in takes none of it, neither a search field nor
// a note nor a form's line, however it was given its other manners. Text
// dragged as text still drops.
TEST(FieldDrops, ATextFieldRefusesADroppedFileAndTakesDraggedText) {
    const struct {
        const char* what;
        std::function<QWidget*()> make;
    } fields[] = {
        {"a search field, through its Escape", [] {
             auto* field = new QLineEdit;
             FieldEscape::install(field, FieldEscape::Text::cleared);
             return field;
         }},
        {"a note, through its Escape", [] {
             auto* field = new GrowingTextField(Faces::sans(13), 1, 4, "Notes");
             FieldEscape::install(field, FieldEscape::Text::kept);
             return field;
         }},
        {"a form's line", [] {
             auto* field = new QLineEdit;
             FieldDrops::refuseFiles(field);
             return field;
         }},
        {"a form's text", [] {
             auto* field = new QPlainTextEdit;
             FieldDrops::refuseFiles(field);
             return field;
         }},
    };
    const QString path = QStringLiteral("/home/sam/Show \u202Egnp.exe");
    for (const auto& f : fields) {
        SCOPED_TRACE(f.what);
        std::unique_ptr<QWidget> field(f.make());
        field->resize(300, 120);
        const std::unique_ptr<QMimeData> file(test::fileDrag(path));
        EXPECT_FALSE(test::dropOnto(*field, *file)) << "the file was taken";
        EXPECT_EQ(test::fieldText(*field), QString());

        QMimeData words;
        words.setText(QStringLiteral("Stage left"));
        EXPECT_TRUE(test::dropOnto(*field, words)) << "dragged text was refused";
        EXPECT_EQ(test::fieldText(*field), QStringLiteral("Stage left"));
    }
}
