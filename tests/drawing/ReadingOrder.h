#pragma once
// Whether a mixed name that wraps reads in its own order on every line, from
// where the runs of one direction that a painter drew stand: a name of
// left-to-right direction (its first strong letter Latin) shows its words
// left to right, a right-to-left one right to left, each run of the other
// direction in its place among them. A line laid out as a paragraph of its
// own takes its direction from its own first letter instead, and shows a
// run of the name's direction on the wrong side of one of the other's.
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextItem>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../windows/sweep/TextOnlyPaintEngine.h"

namespace rigmere::test {

// One run of text a painter drew: its characters in logical order, where its
// left and right ends and its baseline stand on the device, and on which of
// the pages painted over one another there it stands.
struct DrawnRun {
    QString text;
    bool rightToLeft = false;
    double left = 0;
    double right = 0;
    double baseline = 0;
    int page = 0;
};

// A device that draws nothing and keeps each text run painted on it. A
// report's pages are painted over one another: each begins by filling the
// whole page, which counts them (`pages`).
class RunRecorder : public QPaintDevice {
public:
    explicit RunRecorder(QSize size = {20000, 20000}, int dpi = 72, bool pages = true) : size_(size), dpi_(dpi) {
        engine_.countsPages = pages;
    }
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnRun>& runs() const { return engine_.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        if (metric == PdmDpiX || metric == PdmDpiY || metric == PdmPhysicalDpiX || metric == PdmPhysicalDpiY)
            return dpi_;
        return textOnlyMetric(metric, size_);
    }

private:
    class Engine : public TextOnlyPaintEngine {
    public:
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QTransform toDevice = painter()->deviceTransform();
            const QPointF left = toDevice.map(p), right = toDevice.map(QPointF(p.x() + item.width(), p.y()));
            runs.push_back({item.text(), item.renderFlags().testFlag(QTextItem::RightToLeft),
                            std::min(left.x(), right.x()), std::max(left.x(), right.x()), left.y(), page});
        }
        void drawRects(const QRectF* rects, int count) override {
            for (int i = 0; i < count; ++i) {
                const QRectF r = painter()->deviceTransform().mapRect(rects[i]);
                if (countsPages && std::abs(r.left()) < 0.5 && std::abs(r.top()) < 0.5 && r.width() >= 500 &&
                    r.height() >= 500)
                    ++page;
            }
        }
        void drawRects(const QRect* rects, int count) override {
            for (int i = 0; i < count; ++i) {
                const QRectF r(rects[i]);
                drawRects(&r, 1);
            }
        }
        std::vector<DrawnRun> runs;
        bool countsPages = true;
        int page = 0;
    };
    QSize size_;
    int dpi_;
    mutable Engine engine_;
};

// The name's words, its bidirectional marks left out.
inline QStringList wordsOf(QString text) {
    text.remove(QRegularExpression(QStringLiteral("[\u200E\u200F\u202A-\u202E\u2066-\u2069]")));
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Where runs painted on one line show words of `name` out of its order. For
// each line (runs of one baseline), the runs side by side (less than `gap`
// apart) are read left to right. A run holds its words in logical order, so
// the word at its left end is its first, or its last where it runs right to
// left; a face may paint each word of a stretch of one direction as a run
// of its own. Neighbouring runs of one direction must follow each other in
// that direction, and neighbouring stretches of different directions in the
// name's: the word at the right end of the left one comes before the word
// at the left end of the right one in the name (after it, for a name that
// runs right to left). The name's words must be its own: none twice in it,
// none of the other texts on its lines; its first `others` words, which
// other texts beside it hold too, are not read.
inline std::vector<std::string> outOfOrder(const std::vector<DrawnRun>& runs, const QString& name, double gap,
                                           int others = 0) {
    const QStringList words = wordsOf(name);
    std::map<QString, int> place;
    for (int i = others; i < int(words.size()); ++i) place[words[i]] = i;
    const bool rightToLeft = words.join(QLatin1Char(' ')).isRightToLeft();
    std::map<std::pair<int, long>, std::vector<DrawnRun>> lines;
    for (const DrawnRun& run : runs) lines[{run.page, std::lround(run.baseline * 4)}].push_back(run);
    std::vector<std::string> faults;
    // Whether `right` may follow `left` in reading `direction` (true: right to left).
    const auto follows = [](int left, int right, bool direction) { return direction ? left > right : left < right; };
    for (auto& [key, line] : lines) {
        std::sort(line.begin(), line.end(), [](const DrawnRun& a, const DrawnRun& b) { return a.left < b.left; });
        // The places of the name's words at each run's ends; none for a gap.
        struct Ends {
            int left = -1, right = -1;
            bool rightToLeft = false;
            QString text;
        };
        std::vector<Ends> ends;
        double reach = -1e9;
        for (const DrawnRun& run : line) {
            if (run.left - reach > gap) ends.push_back({});  // another text begins
            reach = std::max(reach, run.right);
            std::vector<int> held;
            for (const QString& word : wordsOf(run.text))
                if (auto it = place.find(word); it != place.end()) held.push_back(it->second);
            if (held.empty()) continue;
            ends.push_back(run.rightToLeft ? Ends{held.back(), held.front(), true, run.text}
                                           : Ends{held.front(), held.back(), false, run.text});
        }
        // Where the stretch of one direction that holds the run before began.
        Ends stretch;
        for (size_t i = 0; i < ends.size(); ++i) {
            const Ends& b = ends[i];
            if (b.text.isNull()) continue;
            const Ends* a = i > 0 && !ends[i - 1].text.isNull() ? &ends[i - 1] : nullptr;
            if (!a) {
                stretch = b;
                continue;
            }
            bool inOrder = true;
            if (a->rightToLeft == b.rightToLeft) {
                inOrder = follows(a->right, b.left, b.rightToLeft);
                stretch.right = b.right;
                stretch.text += QStringLiteral(" ") + b.text;
            } else {
                inOrder = follows(stretch.right, b.left, rightToLeft);
                stretch = b;
            }
            if (inOrder) continue;
            std::string shown;
            for (const DrawnRun& run : line) shown += " [" + run.text.toStdString() + "]";
            faults.push_back("\"" + a->text.toStdString() + "\" stands left of \"" + b.text.toStdString() +
                             "\" on a line of" + shown);
        }
    }
    return faults;
}

}  // namespace rigmere::test
