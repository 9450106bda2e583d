/*
 * Small drawing pieces shared by the intercom reports: measured text, stamps, title bands,
 * bullets, key marks and the page opening with its one-line key. Most place their text by hand, so
 * they rely on width() to know where the next piece starts. Bands, bullets and page openings move
 * the cursor, while stamps and key marks leave it alone.
 */
#include "reports/IntercomMarks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "drawing/Ink.h"
#include "reports/IntercomReportStyles.h"
#include "util/QuotedText.h"

namespace rigmere::IntercomMarks {

namespace S = IntercomStyles;

// Measures the text as the style displays it, rounded up to whole points so that a box of this
// width holds it. The tiny amount taken off stops rounding noise from adding a point:
// 41.0000000001 stays 41, while 41.2 becomes 42.
double width(const Composer& c, std::string_view text, const TextStyle& style) {
    if (text.empty()) return 0;
    const LineMetrics m = c.engine().measureLine(displayText(text, style), trackedFont(style));
    return std::ceil(m.width - 1e-9);
}

void stamp(Composer& c, std::string_view text) {
    c.ensure(60);
    const double mL = Composer::marginLeft();
    const double cw = c.contentWidth();
    const double w = width(c, text, S::stamp()) + 14;
    const double y = c.y();
    c.roundedRect(QRectF(mL + cw - w, y + 4, w, 15), 2, std::nullopt, Ink::ink(), 0.9);
    c.text(text, S::stamp(), QRectF(mL + cw - w + 7, y + 8, w, 10));
}

// keepWith is the height that should follow on the same page; 44 asks for 62 points with the band
// itself.
void band(Composer& c, std::string_view title, std::string_view note, double keepWith) {
    c.ensure(keepWith + 18);
    const double mL = Composer::marginLeft();
    const double cw = c.contentWidth();
    const double y = c.y();
    c.fill(QRectF(mL, y, cw, 18), Ink::ink());
    const double tw = width(c, title, S::deptTitle());
    c.text(title, S::deptTitle(), QRectF(mL + 6, y + 4, tw + 4, 12));
    c.text(note, S::deptNote(), QRectF(mL + 6 + tw + 10, y + 6, cw - tw - 28, 10));
    c.spacer(18);
}

void bullet(Composer& c, std::string_view text) {
    const double mL = Composer::marginLeft();
    const double cw = c.contentWidth();
    const double h = c.measure(text, TextStyle::body(), cw - 14);
    // Asks for at most 60 points, so a long bullet does not demand a whole page's room before it
    // starts.
    c.ensure(std::min(h, 60.0));
    c.text("\u2022", TextStyle::bodyMuted(), QRectF(mL + 3, c.y(), 8, 12));
    if (h > c.contentBottom() - Composer::contentTop()) {
        // Drawn whole it would run over the footer and off the sheet.
        c.flowText(text, TextStyle::body(), mL + 14, cw - 14);
        c.spacer(1 + 3);
        return;
    }
    c.text(text, TextStyle::body(), QRectF(mL + 14, c.y(), cw - 14, h + 2));
    c.spacer(h + 3);
}

// Returns the width taken, tag padding included, which the caller passes to tallyMark to place the
// dot. With no wording nothing is drawn and the width is 0.
double latchMark(Composer& c, const IntercomKey& key, double x, double top) {
    const std::string wording = text::shownFileText(key.latch());
    if (wording.empty()) return 0;
    if (!key.isLatching()) {
        const double w = width(c, wording, S::markStrong()) + 6;
        const QRectF tag(x, top - 1, w, 9);
        c.roundedRect(tag, 1.6, IntercomInk::amber(), IntercomInk::amberLine(), 0.4);
        c.text(wording, S::markStrong(), QRectF(x + 3, top, w, 9));
        return w;
    }
    c.text(wording, S::mark(), QRectF(x, top, 90, 9));
    return width(c, wording, S::mark());
}

// The dot starts 6 after the latch mark and is 4.2 wide; the word follows 2.2 later, at 12.4.
void tallyMark(Composer& c, double x, double top, double latchWidth) {
    c.dot(QRectF(x + latchWidth + 6, top + 1.6, 4.2, 4.2), IntercomInk::teal());
    c.text("Tally", S::tealMark(), QRectF(x + latchWidth + 12.4, top, 40, 9));
}

// The key line is drawn 6 points above the starting cursor, so it costs the content only the 4
// points of spacing at the end. Each piece moves x on by its own width and gap, so the order of
// the calls is the order on the page.
void page(Composer& c, const IntercomIndex& index) {
    c.beginPage();
    double x = Composer::marginLeft();
    const double y = c.y();
    const auto piece = [&](std::string_view text, const TextStyle& style, double gap) {
        c.text(text, style, QRectF(x, y - 6, 400, 9));
        x += width(c, text, style) + gap;
    };
    piece("Latching", S::keyLineStrong(), 3);
    piece("tap and talk stays on  \u00B7", S::keyLine(), 9);
    piece("Non-latching", S::keyLineStrong(), 3);
    piece("talks only while held  \u00B7", S::keyLine(), 9);
    c.dot(QRectF(x, y - 4.4, 4.2, 4.2), IntercomInk::teal());
    // The dot's 4.2 plus a gap of 2.2, as in tallyMark.
    x += 6.4;
    piece("Tally", S::keyLineStrong(), 3);
    piece("In-Use Tally is on  \u00B7", S::keyLine(), 9);
    const std::string usual = text::shownFileText(index.usualBehaviourName());
    if (!usual.empty()) piece("FreeSpeak II keys are " + usual + " unless the key says otherwise", S::keyLine(), 0);
    c.spacer(4);
}

}  // namespace rigmere::IntercomMarks
