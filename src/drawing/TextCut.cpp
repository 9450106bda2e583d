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

// The embeddings, overrides and isolates open at the end of `text`, as the
// characters that opened them, outermost first. A closer with nothing of
// its kind open closes nothing, as the bidirectional algorithm has it.
QString opened(QStringView text) {
    QString open;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (opensEmbedding(c) || opensIsolate(c)) {
            open += c;
        } else if (u == 0x202C) {
            if (!open.isEmpty() && !opensIsolate(open.back())) open.chop(1);
        } else if (u == 0x2069) {
            qsizetype isolate = open.size();
            while (isolate > 0 && !opensIsolate(open[isolate - 1])) --isolate;
            if (isolate > 0) open.truncate(isolate - 1);
        }
    }
    return open;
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

QString unbrokenTells(const QString& text, double width, const std::function<double(QStringView piece)>& widthOf) {
    const std::vector<Span> tells = tellsIn(text);
    if (tells.empty()) return text;
    QString out = text;
    const auto fits = [&](qsizetype from, qsizetype to) {
        return widthOf(QStringView(text).mid(from, to - from)) <= width;
    };
    const auto end = [&](size_t i) { return tells[i].start + tells[i].length; };
    // A tell's words (after its separator) whole, where a line holds them.
    std::vector<bool> whole(tells.size());
    for (size_t i = 0; i < tells.size(); ++i) {
        whole[i] = fits(tells[i].start + separator.size(), end(i));
        if (whole[i]) joinWords(out, tells[i].start + separator.size(), end(i));
    }
    const auto joinSeparator = [&](size_t i) { joinWords(out, tells[i].start, tells[i].start + separator.size()); };
    // The blank before a tell's separator joined to the word before it, so
    // that the separator ends that word's line, where the two fit one line.
    const auto separatorEndsLine = [&](size_t i) {
        const qsizetype word = wordStart(out, tells[i].start);
        if (word < tells[i].start && fits(word, tells[i].start + 2)) out[tells[i].start] = QChar::Nbsp;
    };
    for (size_t first = 0; first < tells.size();) {
        // The tells that follow one another, as a name's model and place do.
        size_t last = first;
        while (last + 1 < tells.size() && tells[last + 1].start == end(last)) ++last;
        const auto allWhole = [&](size_t from) {
            return std::all_of(whole.begin() + long(from), whole.begin() + long(last) + 1, [](bool w) { return w; });
        };
        const qsizetype word = wordStart(out, tells[first].start);
        if (word < tells[first].start && allWhole(first) && fits(word, end(last))) {
            // On the line of the word before them.
            for (size_t i = first; i <= last; ++i) joinSeparator(i);
        } else {
            // A line ends after a separator; what follows it, to the last
            // of the tells, stays on one line where it can.
            size_t rest = last + 1;
            for (size_t j = first; j <= last && rest > last; ++j)
                if (allWhole(j) && fits(tells[j].start + separator.size(), end(last))) rest = j;
            for (size_t i = rest + 1; i <= last; ++i) joinSeparator(i);
            for (size_t i = first; i <= std::min(rest, last); ++i) separatorEndsLine(i);
        }
        first = last + 1;
    }
    return out;
}

QString closersOf(QStringView text) {
    const QString open = opened(text);
    QString closers;
    for (qsizetype i = open.size(); i > 0; --i) closers += opensIsolate(open[i - 1]) ? QChar(0x2069) : QChar(0x202C);
    return closers;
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
    QString out = kept.toString() + closersOf(kept) + ellipsis;
    if (!tail.isEmpty()) out += openersOf(QStringView(whole).left(whole.size() - tail.size())) + tail.toString();
    return out;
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
