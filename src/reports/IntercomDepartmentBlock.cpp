/*
 * Lays out one department as a band, a heading row and a striped row for each role, with the keys
 * in lines of five. Row heights are computed before anything is drawn, and draw() uses them to
 * choose the page breaks. The same height code then places the lines of keys inside each row. The
 * offsets in cellHeight and keyCell therefore describe the same cell and must change together, or
 * the rows will clip or overlap. Drawing moves the Composer's cursor down row by row, and each new
 * page repeats the band and headings.
 */
#include "reports/IntercomDepartmentBlock.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "drawing/Ink.h"
#include "reports/IntercomMarks.h"
#include "reports/IntercomReportStyles.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere::IntercomDepartmentBlock {
namespace {

namespace S = IntercomStyles;

// Tied to the divisor in keyWidth and to the five key headings in headingRow; changing it alone
// would put keys under the wrong headings.
constexpr size_t keysPerLine = 5;
constexpr double roleWidth = 86;
constexpr double deviceWidth = 106;
constexpr double minLine = 21;
constexpr double headingHeight = 14;
// The band and the heading row together.
constexpr double blockHead = 32;

double keyWidth(const Composer& c) { return (c.contentWidth() - roleWidth - deviceWidth) / 5; }

// Mirrors the vertical steps of keyCell. A channel key without its own label starts at 3.5, so h
// is 23, then 21 after the 2 taken off, and the mark line raises it to 22.5. With a behaviour tag
// it is 23 + 12.5 - 2 = 33.5. A key label pushes everything down by 7, giving 29.5 and 40.5. An
// unassigned slot takes the minimum.
double cellHeight(const IntercomRole& role, const std::optional<IntercomKey>& key, const IntercomIndex& index) {
    if (!key) return minLine;
    const double top = role.namesItsKeys() ? 10.5 : 3.5;
    double h = top + 19.5;
    if (key->kind == IntercomKey::Kind::channel && index.behaviourShown(*key)) h += 12.5;
    h -= 2;
    // The mark line under the key's name (the latch tag, "Tally", "Program")
    // starts 10.5 below it; its tag and the descents of its letters reach 8.5
    // further, which the cell holds whole rather than letting the next row's
    // shading cut them.
    const bool markLine = key->kind == IntercomKey::Kind::channel || key->kind == IntercomKey::Kind::unknown ||
                          (key->kind == IntercomKey::Kind::program && !key->targets.empty());
    if (markLine) h = std::max(h, top + 10.5 + 8.5);
    return h;
}

// The height of each line of five key cells; a role without slots has one line.
std::vector<double> lineHeights(const IntercomRole& role, const IntercomIndex& index) {
    std::vector<double> lines;
    // Seven slots give two lines, slots 0 to 4 and 5 to 6. Each line is as high as its tallest
    // cell and never under minLine.
    for (size_t start = 0; start < role.keys.size(); start += keysPerLine) {
        double h = minLine;
        const size_t end = std::min(role.keys.size(), start + keysPerLine);
        for (size_t slot = start; slot < end; ++slot) h = std::max(h, cellHeight(role, role.keys[slot], index));
        lines.push_back(h);
    }
    if (lines.empty()) lines.push_back(minLine);
    return lines;
}

void headingRow(Composer& c) {
    const double mL = Composer::marginLeft();
    const double k = keyWidth(c);
    c.fill(QRectF(mL, c.y(), c.contentWidth(), headingHeight), Ink::band());
    // The widths add up to the content width, because keyWidth shares out what the role and device
    // columns leave. The last column serves the fifth slot of a line, whatever kind of key it
    // holds.
    const std::array<std::pair<std::string_view, double>, 7> headings{{
        {"Role", roleWidth},
        {"Device", deviceWidth},
        {"Key A", k},
        {"Key B", k},
        {"Key C", k},
        {"Key D", k},
        {"Reply key \u00B7 Program", k},
    }};
    double x = mL;
    for (const auto& [title, w] : headings) {
        c.text(title, TextStyle::colHead(), QRectF(x + 5, c.y() + 4, w - 8, 9));
        x += w;
    }
    c.spacer(headingHeight);
    c.hline(c.y(), std::nullopt, std::nullopt, Ink::rule(), 0.6);
}

// kx and ct are the left and top of the cell's contents, ct being 3.5 below the top of the line.
// `slot` must be a valid index into role.keys. Nothing here moves the cursor; roleRow does that
// once for the whole row.
void keyCell(Composer& c, const IntercomRole& role, size_t slot, double kx, double ct, const IntercomIndex& index) {
    const std::optional<IntercomKey>& key = role.keys[slot];
    if (!key) return;
    const double k = keyWidth(c);
    double t = ct;
    if (role.namesItsKeys()) {
        c.text(text::shownFileText(role.keyTitle(int64_t(slot))), S::keyLabel(), QRectF(kx, ct - 1, k - 8, 8));
        // The line offset of 3.5 plus this 7 makes the 10.5 that cellHeight starts from for roles
        // that name their keys.
        t = ct + 7;
    }
    switch (key->kind) {
        case IntercomKey::Kind::channel:
        case IntercomKey::Kind::unknown: {
            const bool unknown = key->kind == IntercomKey::Kind::unknown;
            c.text(key->shownNames(), unknown ? S::keyNameWarn() : S::keyName(), QRectF(kx, t, k - 12, 11));
            const double lw = IntercomMarks::latchMark(c, *key, kx, t + 10.5);
            if (key->tally) IntercomMarks::tallyMark(c, kx, t + 10.5, lw);
            // Moves past the name and the mark line, the same 19.5 that cellHeight adds.
            t += 19.5;
            // An unknown key gets no behaviour tag, and cellHeight reserves no room for one.
            if (unknown) break;
            if (std::optional<std::string> shown = index.behaviourShown(*key)) {
                const std::string behaviour = text::shownFileText(*shown);
                const double bw = IntercomMarks::width(c, behaviour, S::markStrong());
                c.roundedRect(QRectF(kx, t - 0.5, bw + 6, 9), 1.6, std::nullopt, Ink::ink(), 0.5);
                c.text(behaviour, S::markStrong(), QRectF(kx + 3, t + 0.5, bw + 6, 9));
            }
            break;
        }
        case IntercomKey::Kind::program:
            if (key->targets.empty()) {
                c.text("No program", S::quiet(), QRectF(kx, t + 4, k - 8, 11));
            } else {
                c.text(key->shownNames(), S::keyName(), QRectF(kx, t, k - 12, 11));
                c.text("Program", S::mark(), QRectF(kx, t + 10.5, k - 8, 9));
            }
            break;
        case IntercomKey::Kind::call:
            c.text("Call key", S::quiet(), QRectF(kx, t + 4, k - 8, 11));
            break;
        case IntercomKey::Kind::reply:
            c.text("Reply key", S::quiet(), QRectF(kx, t + 4, k - 8, 11));
            break;
        case IntercomKey::Kind::empty:
            c.text("\u2014", S::faintMark(), QRectF(kx, t + 5, k - 8, 9));
            break;
    }
}

// `h` must be the height rowHeights gave for this role, since the stripe, the column line and the
// cursor rely on it while the key lines are placed from lineHeights. `i` is the role's place in
// the department, so the striping carries on across page breaks. `stations` may be null.
void roleRow(Composer& c, const IntercomRole& role, size_t i, double h, const IntercomIndex& index,
             const IntercomStations* stations) {
    const double mL = Composer::marginLeft();
    const double cw = c.contentWidth();
    const double k = keyWidth(c);
    const double xk = mL + roleWidth + deviceWidth;
    const double y0 = c.y();
    if (i % 2 == 1) c.fill(QRectF(mL, y0, cw, h), Ink::zebra());
    c.text(text::shownFileText(role.name), S::roleName(), QRectF(mL + 5, y0 + 5.5, 78, h - 5));

    std::vector<std::string> units = role.units;
    // The role's own units come first; the stations are asked only when it has none.
    if (units.empty() && stations) units = stations->names(role);
    const std::string device = text::shownFileText(role.device.title());
    if (!units.empty()) {
        for (std::string& unit : units) unit = text::isolated(unit);
        c.text(device, S::deviceName(), QRectF(mL + 91, y0 + 3, 98, 11));
        c.text(text::join(units, ", "), S::unitName(), QRectF(mL + 91, y0 + 12.5, 98, 9));
    } else {
        // With no unit line below it, the device name sits 3 points lower than in the two-line
        // form.
        c.text(device, S::deviceName(), QRectF(mL + 91, y0 + 6, 98, 11));
    }

    const std::vector<double> lines = lineHeights(role, index);
    double lt = y0;
    for (size_t line = 0; line < lines.size(); ++line) {
        const size_t start = line * keysPerLine;
        const size_t end = std::min(role.keys.size(), start + keysPerLine);
        // The column is counted from the start of the line, so slot 5 is back under the first key
        // heading.
        for (size_t slot = start; slot < end; ++slot)
            keyCell(c, role, slot, xk + k * double(slot - start) + 6, lt + 3.5, index);
        lt += lines[line];
    }

    if (QPainter* p = c.painter()) {
        // The vertical line between the device column and the keys.
        QPen pen(Ink::hair(), 0.7);
        // Qt's default square cap would carry the line half a pen width past both ends of the row.
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        p->drawLine(QPointF(xk, y0), QPointF(xk, y0 + h));
    }
    c.spacer(h);
    c.hline(c.y(), std::nullopt, std::nullopt, Ink::hair(), 0.4);
}

}  // namespace

std::vector<double> rowHeights(const IntercomDepartment& department, const IntercomIndex& index) {
    std::vector<double> heights;
    heights.reserve(department.roles.size());
    for (const IntercomRole& role : department.roles) {
        const std::vector<double> lines = lineHeights(role, index);
        heights.push_back(std::accumulate(lines.begin(), lines.end(), 0.0));
    }
    return heights;
}

void draw(Composer& c, const IntercomDepartment& department, const IntercomIndex& index,
          const IntercomStations* stations) {
    const std::vector<double> heights = rowHeights(department, index);
    const double total = blockHead + std::accumulate(heights.begin(), heights.end(), 0.0);

    c.spacer(7);
    const double bottom = c.contentBottom();
    const double avail = bottom - c.y();
    const double full = bottom - Composer::contentTop();
    // Moves a department that would be split to a fresh page, but only if it fits there and less
    // than half of this page would be left blank. The 12 points held back cover the 4 that
    // IntercomMarks::page uses below its key line.
    const bool wholeOnNewPage = total > avail && total <= full - 12 && avail < full / 2;
    // 36 is the 32 of blockHead with 4 to spare, so the band is not left at the foot of a page
    // without its first role.
    const bool headTooLow = heights.empty() ? avail < 36 : avail < heights.front() + 36;
    if (!c.pageOpen() || wholeOnNewPage || headTooLow) IntercomMarks::page(c, index);

    IntercomMarks::band(c, text::shownFileText(department.title()), department.summary(), 44);
    headingRow(c);

    // The sum of the heights of the last roles, from each role to the end.
    std::vector<double> tail(heights.size() + 1, 0);
    // Filled from the end, with tail[n] = 0. Heights of 21, 21 and 33.5 give 75.5, 54.5, 33.5 and
    // 0. The test lowers i before the body runs, which keeps the unsigned index from wrapping and
    // skips an empty list.
    for (size_t i = heights.size(); i-- > 0;) tail[i] = tail[i + 1] + heights[i];

    for (size_t i = 0; i < heights.size(); ++i) {
        const double h = heights[i];
        const size_t remaining = heights.size() - i;
        const bool rowOverflows = c.y() + h > c.contentBottom();
        // Keeps the last three rows together: with five roles, the third moves to the next page if
        // it and the two after it do not all fit. The i > 0 test stops a short department from
        // leaving its band behind with no rows.
        const bool lastFewSplit = i > 0 && remaining <= 3 && c.y() + tail[i] > c.contentBottom();
        if (rowOverflows || lastFewSplit) {
            IntercomMarks::page(c, index);
            IntercomMarks::band(c, text::isolated(department.title()) + ", continued", "", 44);
            headingRow(c);
        }
        roleRow(c, department.roles[i], i, h, index, stations);
    }
}

}  // namespace rigmere::IntercomDepartmentBlock
