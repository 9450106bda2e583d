/*
 * Draws the legend box that explains the key cells of the report. A first row shows sample keys
 * taken from the configuration, a second shows the fixed wordings for keys without a channel name,
 * and a closing sentence gives the usual behaviour. Everything is placed from the cursor position
 * read at the start, and the cursor moves only once, at the end. The samples use the same marks
 * and styles as the real cells, so a change to those marks can call for new widths here.
 */
#include "reports/IntercomLegend.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "drawing/Ink.h"
#include "reports/IntercomMarks.h"
#include "reports/IntercomReportStyles.h"
#include "util/QuotedText.h"

namespace rigmere::IntercomLegend {
namespace {

namespace S = IntercomStyles;
using IntercomMarks::width;

constexpr double boxHeight = 67;

// A miniature key cell in a white box; returns the width it takes.
double keySample(Composer& c, double x, double top, const IntercomKey& key) {
    double m = 0;
    if (key.kind == IntercomKey::Kind::program)
        m = width(c, "Program", S::mark());
    else
        m = width(c, text::shownFileText(key.latch()), S::markStrong()) + 6 + (key.tally ? 30 : 0);
    const std::string names = key.shownNames();
    // Long channel names count for at most 56 points, so one name cannot squeeze out the sentence
    // beside it.
    const double n = std::min(width(c, names, S::keyName()), 56.0);
    const double b = std::max(m, n) + 8;
    const QRectF box(x - 4, top - 1, b, 21);
    c.fill(box, Ink::paper());
    c.roundedRect(box, 2, std::nullopt, Ink::hair(), 0.5);
    c.text(names, S::keyName(), QRectF(x, top + 1, b - 6, 11));
    const double second = top + 11.5;
    if (key.kind == IntercomKey::Kind::program) {
        c.text("Program", S::mark(), QRectF(x, second, b, 9));
    } else {
        const double lw = IntercomMarks::latchMark(c, key, x, second);
        if (key.tally) IntercomMarks::tallyMark(c, x, second, lw);
    }
    return b - 4;
}

// A label in italics in a white box, standing for a key drawn as words.
double quietSample(Composer& c, double x, double top, std::string_view label) {
    const double w = width(c, label, S::quiet()) + 8;
    const QRectF box(x - 4, top + 2, w, 15);
    c.fill(box, Ink::paper());
    c.roundedRect(box, 2, std::nullopt, Ink::hair(), 0.5);
    c.text(label, S::quiet(), QRectF(x, top + 5, w, 11));
    return w - 4;
}

}  // namespace

void draw(Composer& c, const IntercomIndex& index) {
    // Asks for 30 points more than the box needs, so that it does not end up right at the foot of
    // a page.
    c.ensure(97);
    const double mL = Composer::marginLeft();
    const double cw = c.contentWidth();
    const double y = c.y();
    const QRectF box(mL, y, cw, boxHeight);
    c.fill(box, Ink::zebra());
    c.roundedRect(box, 0, std::nullopt, Ink::hair(), 0.6);
    const double x0 = mL + 8;
    c.text("How to read a key", TextStyle::colHead(), QRectF(x0, y + 5, 200, 9));
    // Four equal columns inside a margin of 8 on each side.
    const double col = (cw - 16) * 0.25;

    // Writes the explanation to the right of a sample in column i. A text of one line, up to 12
    // high, is lowered by 5 to sit level with the middle of the sample; a longer one starts almost
    // at the top to leave room for its second line.
    const auto sentence = [&](int i, double sampleWidth, double top, std::string_view text) {
        const double tw = col - sampleWidth - 18;
        const double h = c.measure(text, S::legend(), tw);
        const double dy = h <= 12 ? 5 : 0.5;
        c.text(text, S::legend(), QRectF(x0 + col * i + sampleWidth + 12, top + dy, tw, h + 2));
    };

    const IntercomLegendKeys samples = index.legendKeys();
    const std::array<std::pair<const std::optional<IntercomKey>*, std::string_view>, 4> firstRow{{
        {&samples.latching, "The channel on the key. Latching: tap and talk stays on."},
        {&samples.nonLatching, "Non-latching: the key talks only while it is held."},
        {&samples.tally, "In-Use Tally: the key shows the channel is in use."},
        {&samples.program, "Program: the channel a HelixNet station plays as program audio."},
    }};
    const double t1 = y + 15;
    int column = 0;
    for (const auto& [sample, text] : firstRow) {
        // A configuration may have no key of some kind. Its sample is skipped without using up a
        // column, so the remaining ones close up to the left.
        if (!*sample) continue;
        const double sw = keySample(c, x0 + col * column + 4, t1, **sample);
        sentence(column, sw, t1, text);
        ++column;
    }

    const std::array<std::pair<std::string_view, std::string_view>, 4> secondRow{{
        {"Call key", "A FreeSpeak II key set to call."},
        {"Reply key", "The Reply key, left as Reply."},
        {"No program", "No program channel on the station."},
        {"\u2014", "No channel on the key."},
    }};
    const double t2 = y + 36;
    for (int i = 0; i < 4; ++i) {
        const double sw = quietSample(c, x0 + col * i + 4, t2, secondRow[size_t(i)].first);
        sentence(i, sw, t2, secondRow[size_t(i)].second);
    }

    std::string closing;
    const std::string usual = text::shownFileText(index.usualBehaviourName());
    // When no usual behaviour is known the first sentence is left out and the line opens with the
    // grouping rule.
    if (!usual.empty())
        closing = "FreeSpeak II keys are " + usual +
                  " (always listening; the key turns talk on) unless the key says otherwise. ";
    closing += "Roles are grouped by the first word of their name and listed as the configuration names them.";
    c.text(closing, S::legend(), QRectF(x0, y + 56, cw - 16, 10));
    c.spacer(boxHeight);
}

}  // namespace rigmere::IntercomLegend
