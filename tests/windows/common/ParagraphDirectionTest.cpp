// A right-to-left name sits where a left-to-right one would: the isolate
// sets the name's direction, never its paragraph's, so a label's text starts
// at the label's left edge however the label lays it out.
#include <gtest/gtest.h>

#include <QLabel>

#include "Grab.h"
#include "windows/common/Faces.h"
#include "windows/common/ToneLabel.h"

using namespace rigmere;

namespace paragraphdirectiontest {

QString isolated(const char* name) { return QChar(0x2068) + QString::fromUtf8(name) + QChar(0x2069); }

// The first and last columns holding ink darker than the ground.
std::pair<int, int> inkColumns(const QImage& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 160) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

struct LabelKind {
    const char* what;
    std::function<QLabel*(const QString&)> make;
};

std::vector<LabelKind> labelKinds() {
    const auto plain = [](const QString& text) {
        auto* label = new QLabel;
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return label;
    };
    return {
        {"a plain label", plain},
        {"a selectable label", [=](const QString& text) {
             QLabel* label = plain(text);
             label->setTextInteractionFlags(Qt::TextSelectableByMouse);
             return label;
         }},
        {"a selectable wrapping label", [=](const QString& text) {
             QLabel* label = plain(text);
             label->setWordWrap(true);
             label->setTextInteractionFlags(Qt::TextSelectableByMouse);
             return label;
         }},
        {"a rich-text label", [](const QString& text) {
             auto* label = new QLabel;
             label->setTextFormat(Qt::RichText);
             label->setText(text.toHtmlEscaped());
             return label;
         }},
        // The Overview's fact value, as the page makes it.
        {"a selectable wrapping tone label", [](const QString& text) {
             auto* label = new ToneLabel(ShownText::name(text.toStdString()), Faces::sans(12.5), Tone::ink);
             label->setWordWrap(true);
             label->setTextInteractionFlags(Qt::TextSelectableByMouse);
             return label;
         }},
    };
}


TEST(ParagraphDirection, AValueStartsAtItsLabelsLeftEdgeWhateverItsNamesDirection) {
    // ToneLabel isolates the name itself; the others are given it isolated.
    const std::vector<std::pair<const char*, const char*>> names = {
        {"Amp", "a left-to-right name"},
        {"מגבר FOH", "a right-to-left name holding a Latin word"},
        {"במה", "a Hebrew name"},
        {"مكبر الصوت", "an Arabic name"},
    };
    for (const LabelKind& kind : labelKinds())
        for (const auto& [name, what] : names) {
            const bool tone = std::string(kind.what).find("tone") != std::string::npos;
            std::unique_ptr<QLabel> label(kind.make(tone ? QString::fromUtf8(name) : isolated(name)));
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, Qt::white);
            palette.setColor(QPalette::WindowText, Qt::black);
            label->setPalette(palette);
            label->setAutoFillBackground(true);
            label->resize(600, 40);
            const QImage image = test::grabIn(*label, QStringLiteral("paragraph-direction"), false);
            const auto [first, last] = inkColumns(image);
            ASSERT_GE(first, 0) << kind.what << ", " << what;
            EXPECT_LE(first, label->contentsRect().left() + 4) << kind.what << ", " << what << ": drawn at " << first
                                                               << ".." << last;
        }
}

// Two names in one value keep the value's order, left to right: the second
// never passes the first however the first runs.
TEST(ParagraphDirection, NamesJoinedInOneValueKeepTheirOrder) {
    const QString two = isolated("מגבר FOH") + QStringLiteral(", ") + isolated("Amp");
    for (const LabelKind& kind : labelKinds()) {
        if (std::string(kind.what).find("tone") != std::string::npos) continue;
        std::unique_ptr<QLabel> label(kind.make(two));
        std::unique_ptr<QLabel> alone(kind.make(isolated("מגבר FOH") + QStringLiteral(",")));
        for (QLabel* l : {label.get(), alone.get()}) {
            QPalette palette = l->palette();
            palette.setColor(QPalette::Window, Qt::white);
            palette.setColor(QPalette::WindowText, Qt::black);
            l->setPalette(palette);
            l->setAutoFillBackground(true);
            l->resize(600, 40);
        }
        // The first name and its comma paint the same columns alone as
        // before the second name.
        const auto [firstAlone, lastAlone] = inkColumns(test::grabIn(*alone, QStringLiteral("paragraph-order-alone"), false));
        const QImage both = test::grabIn(*label, QStringLiteral("paragraph-order"), false);
        const auto [first, last] = inkColumns(both);
        EXPECT_EQ(first, firstAlone) << kind.what;
        EXPECT_GT(last, lastAlone + 10) << kind.what;
    }
}

}  // namespace paragraphdirectiontest
