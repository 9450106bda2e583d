#pragma once
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

// Cutting one line of shown text to a width: the step every cut of the
// windows, the pictures and the reports goes through (the windows' lines and
// labels through elidedLine, the reports and diagrams through
// TextEngine::elide), so that no cut can lose what a cut must keep:
//
// - What tells a record from others of its name, where the text ends in it
//   (" · 2 of 3", " · HelixNet beltpack"): the cut takes the name or the
//   model before it, and the tag stays whole.
// - The text's isolates and overrides: a name is shown isolated, and a cut
//   inside it would leave its override running on into the "…" and whatever
//   follows. What the kept part leaves open is closed, the "…" inside the
//   name's isolate, at the name's own end; what is open where a middle cut
//   resumes is opened again after it.
namespace rigmere::TextCut {

// Where a shown text holds a tag, in UTF-16 code units, in order: the
// separator " · " and a record's place among those of its name and model
// ("1 of 2", as DeviceTitle and SwitchTitles write it; any case, for labels
// drawn in capitals) with the words that say another save counted it
// (TwinWords), or the separator and a known device kind's title (as
// the intercom pages name a role that shares its id and name), each ending
// the text or followed by what is no letter or digit.
struct Span {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const Span&) const = default;
};
std::vector<Span> tagsIn(QStringView text);

// The text as its lines are broken: the blanks and hyphens inside each tag
// made no-break ones, so a line never ends inside one ("· 1 / of 2"). One
// code unit for another: every position stays the text's own, and the
// lines are taken from the text itself.
QString unbrokenTags(const QString& text);

// The text as a report breaks its lines at `width` (`widthOf` gives the
// width of a piece of it on one line), one code unit for another as above.
// What tells a record apart is kept whole where a line can hold it: each
// tag, and the model between a name and its place ("Amp · D 20:4L · 2 of
// 3"). The tags that end a name, with that model, stay on the line of the
// word before them where the word and they fit one line, so the name wraps
// before its last word rather than before them. Where they cannot share a
// line with it, a line ends after a separator, never before one: what
// begins the next line is a tag's own words ("3 of 3 in the older save"),
// a tag wider than a line wrapping at its blanks.
// `whole` names further spans of the text that a line break must not cut
// where a line holds them (a model or a type a table's cell names); no line
// begins with a separator " · " that another word could end.
QString unbrokenTells(const QString& text, double width, const std::function<double(QStringView piece)>& widthOf,
                      const std::vector<Span>& whole = {});

// What unbrokenTells keeps on one line of a wide enough width: each span
// of `whole`, and each run of tells with the word before it (a model kept
// whole being one word). A table widens a column to the widest of these.
std::vector<Span> keptOnOneLine(const QString& text, const std::vector<Span>& whole = {});

// What closes the embeddings, overrides and isolates `text` leaves open,
// innermost first.
QString closersOf(QStringView text);
// What opens again the embeddings, overrides and isolates open at the end
// of `text`, outermost first.
QString openersOf(QStringView text);

// How one line is measured and cut where it ends: `cut` gives the text cut
// so that it and "…" fit the room (the text whole when it fits), as the
// caller's font and engine measure it, by the mode (end, middle or start);
// `width` gives a text's width.
struct Line {
    std::function<QString(const QString& text, double room, Qt::TextElideMode mode)> cut;
    std::function<double(const QString& text)> width;
};

// `text` fitted to `width`: whole when it fits; otherwise cut by `mode`,
// with "…" where the cut is and its isolates kept closed. Its tags stay
// whole: what stands before each tag and after the last is cut instead, the
// room shared out so that the narrower parts stay whole and the wider ones
// are cut alike (a list of several records keeps each its own tag). A width
// that cannot hold the tags and a "…" for each part cut cuts the whole text
// by the mode.
QString fit(const QString& text, double width, const Line& line, Qt::TextElideMode mode = Qt::ElideRight);

// A text that `line.cut` cut from `whole` (by `mode`), with what the cut
// left open closed and opened again after it. The "…" stands inside the
// isolates the kept start leaves open (a name's own), after the overrides
// and embeddings in them are closed: it ends the name in the name's
// direction. What the kept start and the kept end share stays open across
// it, so a name cut in its middle reads as one name.
QString closed(const QString& cut, const QString& whole, Qt::TextElideMode mode);

}  // namespace rigmere::TextCut
