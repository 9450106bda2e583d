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

QString unbrokenTags(const QString& text) {
    return unbrokenTags(text, [](QStringView) { return true; });
}

QString unbrokenTags(const QString& text, const std::function<bool(QStringView tag)>& fitsOneLine) {
    QString out = text;
    for (const Span& tag : tagsIn(text)) {
        if (!fitsOneLine(QStringView(text).mid(tag.start + 1, tag.length - 1))) continue;
        for (qsizetype i = tag.start + 1; i < tag.start + tag.length; ++i)
            if (out[i] == QLatin1Char(' ')) out[i] = QChar::Nbsp;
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
