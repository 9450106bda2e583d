#include "drawing/TextCut.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "intercom/IntercomDevice.h"
#include "util/TwinTitle.h"

namespace rigmere::TextCut {

namespace {

constexpr QChar ellipsis(0x2026);
const QString separator = QStringLiteral(" \u00B7 ");

bool opensIsolate(QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2068; }
bool opensEmbedding(QChar c) { return c.unicode() >= 0x202A && c.unicode() <= 0x202E && c.unicode() != 0x202C; }

// An embedding, override or isolate open at some point of a text: the
// character that opened it and where it stands.
struct Open {
    QChar opener;
    qsizetype at = 0;
    bool operator==(const Open&) const = default;
};

// Those open at the end of `text`, outermost first. A closer with nothing
// of its kind open closes nothing, as the bidirectional algorithm has it.
std::vector<Open> openAt(QStringView text) {
    std::vector<Open> open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (opensEmbedding(c) || opensIsolate(c)) {
            open.push_back({c, i});
        } else if (u == 0x202C) {
            if (!open.empty() && !opensIsolate(open.back().opener)) open.pop_back();
        } else if (u == 0x2069) {
            size_t isolate = open.size();
            while (isolate > 0 && !opensIsolate(open[isolate - 1].opener)) --isolate;
            if (isolate > 0) open.resize(isolate - 1);
        }
    }
    return open;
}

// The characters that opened those, outermost first.
QString opened(QStringView text) {
    QString out;
    for (const Open& open : openAt(text)) out += open.opener;
    return out;
}

// What closes open[from, to), innermost first.
QString closersOf(const std::vector<Open>& open, size_t from, size_t to) {
    QString closers;
    for (size_t i = to; i > from; --i) closers += opensIsolate(open[i - 1].opener) ? QChar(0x2069) : QChar(0x202C);
    return closers;
}

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

const std::vector<QString>& elsewhereWords() {
    static const std::vector<QString> words = [] {
        std::vector<QString> out;
        for (std::string_view word : TwinWords::all) out.push_back(QString::fromUtf8(word.data(), qsizetype(word.size())));
        return out;
    }();
    return words;
}

// Where a place (" · 2 of 3", or " · 2 of 3 in the other save" where
// another save counted it) that begins at `at` ends; -1 when none does.
qsizetype placeEnd(QStringView text, qsizetype at) {
    if (!text.mid(at).startsWith(separator)) return -1;
    at += separator.size();
    const auto digits = [&]() {
        const qsizetype from = at;
        while (at < text.size() && isDigit(text[at])) ++at;
        return at > from;
    };
    if (!digits() || !text.mid(at).startsWith(u" of ", Qt::CaseInsensitive)) return -1;
    at += 4;
    if (!digits()) return -1;
    for (const QString& words : elsewhereWords())
        if (text.mid(at).startsWith(words, Qt::CaseInsensitive)) return at + words.size();
    return at;
}

const std::vector<QString>& kindTags() {
    static const std::vector<QString> tags = [] {
        std::vector<QString> out;
        for (std::string_view title : IntercomDevice::knownTitles())
            out.push_back(separator + QString::fromUtf8(title.data(), qsizetype(title.size())));
        return out;
    }();
    return tags;
}

// Whether a tag ending at `end` ends a word: the text's end, or no letter or
// digit after it.
bool endsWord(QStringView text, qsizetype end) { return end == text.size() || !text[end].isLetterOrNumber(); }

}  // namespace

std::vector<Span> tagsIn(QStringView text) {
    std::vector<Span> tags;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, at + 1)) {
        qsizetype end = placeEnd(text, at);
        if (end < 0)
            for (const QString& kind : kindTags())
                if (text.mid(at).startsWith(kind, Qt::CaseInsensitive)) {
                    end = at + kind.size();
                    break;
                }
        if (end < 0 || !endsWord(text, end)) continue;
        tags.push_back({at, end - at});
        at = end - 1;
    }
    return tags;
}

namespace {

// The blanks and hyphens of text[from, to) made no-break ones, which the
// faces draw alike.
void joinWords(QString& text, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) {
        if (text[i] == QLatin1Char(' ')) text[i] = QChar::Nbsp;
        else if (text[i] == QLatin1Char('-')) text[i] = QChar(0x2011);
    }
}

// Whether a line may break at a blank.
bool breaksLines(QChar c) {
    return c.isSpace() && c != QChar::Nbsp && c.unicode() != 0x2007 && c.unicode() != 0x202F;
}

// Where the word that ends at `end` begins: back to a blank a line may
// break at (the no-break blanks made so far join words).
qsizetype wordStart(const QString& text, qsizetype end) {
    qsizetype start = end;
    while (start > 0 && !breaksLines(text[start - 1])) --start;
    return start;
}

// The tags with the model that stands between a name and its place ("Amp
// · D 20:4L · 2 of 3"): the words after the separator before a place, where
// no tag holds that separator.
std::vector<Span> tellsIn(QStringView text) {
    std::vector<Span> tells;
    qsizetype previousEnd = 0;
    for (const Span& tag : tagsIn(text)) {
        if (placeEnd(text, tag.start) >= 0) {
            const qsizetype model = text.left(tag.start).lastIndexOf(separator);
            if (model >= previousEnd && model + separator.size() < tag.start)
                tells.push_back({model, tag.start - model});
        }
        tells.push_back(tag);
        previousEnd = tag.start + tag.length;
    }
    return tells;
}

}  // namespace

QString unbrokenTags(const QString& text) {
    QString out = text;
    for (const Span& tag : tagsIn(text)) joinWords(out, tag.start + 1, tag.start + tag.length);
    return out;
}

namespace {

// The text with the blanks and hyphens of each span of `whole` joined, where
// the span fits a line: what must not break is then one word.
QString joinedWhole(const QString& text, const std::vector<Span>& whole, const std::function<bool(Span)>& fits) {
    QString out = text;
    for (const Span& span : whole)
        if (span.start >= 0 && span.length > 0 && span.start + span.length <= text.size() && fits(span))
            joinWords(out, span.start, span.start + span.length);
    return out;
}

// Where the separators " · " (and the " / " between two counts) stand
// that no tell holds, in order.
std::vector<qsizetype> plainSeparators(QStringView text, const std::vector<Span>& tells) {
    std::vector<qsizetype> out;
    for (const QStringView mark : {QStringView(separator), QStringView(u" / ")}) {
        size_t tell = 0;
        for (qsizetype at = text.indexOf(mark); at >= 0; at = text.indexOf(mark, at + 1)) {
            while (tell < tells.size() && tells[tell].start + tells[tell].length <= at) ++tell;
            if (tell < tells.size() && tells[tell].start <= at) continue;
            out.push_back(at);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<Span> keptOnOneLine(const QString& text, const std::vector<Span>& whole) {
    std::vector<Span> out;
    for (const Span& span : whole)
        if (span.start >= 0 && span.length > 0 && span.start + span.length <= text.size()) out.push_back(span);
    const std::vector<Span> tells = tellsIn(text);
    if (tells.empty()) return out;
    const QString joined = joinedWhole(text, whole, [](Span) { return true; });
    for (size_t first = 0; first < tells.size();) {
        size_t last = first;
        while (last + 1 < tells.size() && tells[last + 1].start == tells[last].start + tells[last].length) ++last;
        const qsizetype word = wordStart(joined, tells[first].start);
        out.push_back({word, tells[last].start + tells[last].length - word});
        first = last + 1;
    }
    return out;
}

QString unbrokenTells(const QString& text, double width, const std::function<double(QStringView piece)>& widthOf,
                      const std::vector<Span>& whole) {
    const std::vector<Span> tells = tellsIn(text);
    const bool separated = text.contains(separator) || text.contains(u" / ");
    if (tells.empty() && whole.empty() && !separated) return text;
    const auto fits = [&](qsizetype from, qsizetype to) {
        return widthOf(QStringView(text).mid(from, to - from)) <= width;
    };
    // What the caller keeps whole (a model, a type), where a line holds it.
    QString out = joinedWhole(text, whole, [&](Span span) { return fits(span.start, span.start + span.length); });
    // A span kept whole that a tell follows gives way where the two cannot
    // share a line: its last word takes the tell, and it wraps before that.
    const auto giveWay = [&](qsizetype tell) {
        for (const Span& span : whole)
            if (span.start < tell && tell <= span.start + span.length)
                for (qsizetype i = span.start; i < span.start + span.length; ++i) out[i] = text[i];
    };
    const auto end = [&](size_t i) { return tells[i].start + tells[i].length; };
    // A tell's words (after its separator) whole, where a line holds them.
    std::vector<bool> wholeTell(tells.size());
    for (size_t i = 0; i < tells.size(); ++i) {
        wholeTell[i] = fits(tells[i].start + separator.size(), end(i));
        if (wholeTell[i]) joinWords(out, tells[i].start + separator.size(), end(i));
    }
    const auto joinSeparator = [&](size_t i) { joinWords(out, tells[i].start, tells[i].start + separator.size()); };
    // The blank before a separator joined to the word before it, so that
    // the separator ends that word's line, where the two fit one line: no
    // line begins with a separator.
    const auto separatorEndsLine = [&](qsizetype at) {
        const qsizetype word = wordStart(out, at);
        if (word < at && fits(word, at + 2)) out[at] = QChar::Nbsp;
    };
    for (size_t first = 0; first < tells.size();) {
        // The tells that follow one another, as a name's model and place do.
        size_t last = first;
        while (last + 1 < tells.size() && tells[last + 1].start == end(last)) ++last;
        const auto allWhole = [&](size_t from) {
            return std::all_of(wholeTell.begin() + long(from), wholeTell.begin() + long(last) + 1,
                               [](bool w) { return w; });
        };
        qsizetype word = wordStart(out, tells[first].start);
        if (word < tells[first].start && allWhole(first) && !fits(word, end(last))) {
            giveWay(tells[first].start);
            word = wordStart(out, tells[first].start);
        }
        if (word < tells[first].start && allWhole(first) && fits(word, end(last))) {
            // On the line of the word before them, which stays whole.
            joinWords(out, word, tells[first].start);
            for (size_t i = first; i <= last; ++i) joinSeparator(i);
        } else {
            // A line ends after a separator; what follows it, to the last
            // of the tells, stays on one line where it can.
            size_t rest = last + 1;
            for (size_t j = first; j <= last && rest > last; ++j)
                if (allWhole(j) && fits(tells[j].start + separator.size(), end(last))) rest = j;
            for (size_t i = rest + 1; i <= last; ++i) joinSeparator(i);
            for (size_t i = first; i <= std::min(rest, last); ++i) separatorEndsLine(tells[i].start);
        }
        first = last + 1;
    }
    // The separators between the facts of a text ("maker model · 0 tx / 2
    // rx · 2 subscribed") end a line too, never begin one; so does the
    // slash between two counts.
    if (separated)
        for (const qsizetype at : plainSeparators(text, tells)) separatorEndsLine(at);
    return out;
}

QString closersOf(QStringView text) {
    const std::vector<Open> open = openAt(text);
    return closersOf(open, 0, open.size());
}

QString openersOf(QStringView text) { return opened(text); }

QString closed(const QString& cut, const QString& whole, Qt::TextElideMode mode) {
    if (cut == whole || cut.isEmpty()) return cut;
    // The cut keeps a start of the text and an end of it, "…" between them:
    // at the end for a cut there, first for a cut at the start.
    qsizetype mark = -1;
    if (mode == Qt::ElideRight) {
        if (cut.endsWith(ellipsis)) mark = cut.size() - 1;
    } else if (mode == Qt::ElideLeft) {
        if (cut.startsWith(ellipsis)) mark = 0;
    } else {
        qsizetype head = 0;
        while (head < cut.size() - 1 && head < whole.size() && cut[head] == whole[head]) ++head;
        mark = cut.lastIndexOf(ellipsis, head);
    }
    if (mark < 0) return cut;
    const QStringView kept = QStringView(cut).left(mark);
    const QStringView tail = QStringView(cut).mid(mark + 1);
    // What is open where the kept start ends and where the kept end
    // resumes. What both share (the same openers of the text) stays open
    // across the "…": a name cut in its middle reads as one name.
    const std::vector<Open> before = openAt(kept);
    const std::vector<Open> after =
        tail.isEmpty() ? std::vector<Open>{} : openAt(QStringView(whole).left(whole.size() - tail.size()));
    size_t shared = 0;
    if (QStringView(whole).startsWith(kept))
        while (shared < before.size() && shared < after.size() && before[shared] == after[shared]) ++shared;
    // The "…" stands where the kept start ends, inside the isolates it
    // leaves open (a name's own): it is the name's end, read in the name's
    // direction, wherever that puts it. An embedding or override open there
    // is closed first, so that it cannot turn the "…".
    size_t isolates = shared;
    while (isolates < before.size() && opensIsolate(before[isolates].opener)) ++isolates;
    QString out = kept.toString() + closersOf(before, isolates, before.size()) + ellipsis +
                  closersOf(before, shared, isolates);
    for (size_t i = shared; i < after.size(); ++i) out += after[i].opener;
    return out + tail.toString();
}

namespace {

// The parts of a text around its tags, each cut to the room it is given:
// the narrower parts whole, the room left shared alike by the wider ones.
// None when a part to be cut has no room for its "…".
std::optional<QString> cutAround(const QString& text, const std::vector<Span>& tags, double width, const Line& line,
                                 Qt::TextElideMode mode) {
    struct Part {
        QString text;
        bool tag = false;
        double width = 0;
        Qt::TextElideMode mode = Qt::ElideRight;
    };
    std::vector<Part> parts;
    qsizetype at = 0;
    for (const Span& tag : tags) {
        if (tag.start > at) parts.push_back({text.mid(at, tag.start - at), false, 0, mode});
        parts.push_back({text.mid(tag.start, tag.length), true});
        at = tag.start + tag.length;
    }
    if (at < text.size()) parts.push_back({text.mid(at), false});
    double room = width;
    std::vector<Part*> cuttable;
    for (Part& part : parts) {
        // A part wider than the whole line is cut whatever its width, and is
        // never measured whole: the advance of a name of tens of thousands
        // of characters is slow to take and may overflow.
        const bool wide = !part.tag && line.cut(part.text, width, Qt::ElideRight) != part.text;
        part.width = wide ? std::numeric_limits<double>::infinity() : line.width(part.text);
        if (part.tag) room -= part.width;
        else cuttable.push_back(&part);
    }
    if (cuttable.empty() || room <= 0) return std::nullopt;
    std::sort(cuttable.begin(), cuttable.end(), [](const Part* a, const Part* b) { return a->width < b->width; });
    for (size_t i = 0; i < cuttable.size(); ++i) {
        Part& part = *cuttable[i];
        const double share = room / double(cuttable.size() - i);
        if (part.width <= share) {
            room -= part.width;
            continue;
        }
        const QString cut = line.cut(part.text, share, part.mode);
        if (!cut.contains(ellipsis)) return std::nullopt;
        room -= line.width(cut);
        part.text = closed(cut, part.text, part.mode);
    }
    QString out;
    for (const Part& part : parts) out += part.text;
    return out;
}

}  // namespace

QString fit(const QString& text, double width, const Line& line, Qt::TextElideMode mode) {
    if (text.isEmpty()) return text;
    if (const std::vector<Span> tags = tagsIn(text); !tags.empty()) {
        if (line.cut(text, width, Qt::ElideRight) == text) return text;
        if (auto shown = cutAround(text, tags, width, line, mode)) return *shown;
    }
    return closed(line.cut(text, width, mode), text, mode);
}

}  // namespace rigmere::TextCut
