/*
 * Turns one patch row and a column into the text, font, tone and search mark that the table draws.
 * One switch picks the case, and two small helpers build the cells in which the query can be
 * marked.
 */
#include "windows/dante/PatchCells.h"

namespace rigmere {

PageCell patchCell(const PatchRow& row, PatchPageModel::Column column, const Query& query, const TableFaces& faces) {
    using Column = PatchPageModel::Column;
    auto marked = [&](const ShownText& text, const QFont& font, Tone::Choice tone) {
        return PageCell{text, font, tone, highlightRange(text.text(), query), {}};
    };
    // A device's title that says which of its name it is keeps that end.
    auto titled = [&](const ShownText& title, bool told) {
        PageCell cell = marked(title, faces.medium.font, Tone::ink);
        cell.keepsEnd = told;
        return cell;
    };
    switch (column) {
        case Column::receiver: return titled(row.rxTitle, row.rxTold);
        // The number and the note get an empty highlight, so a match in them is never marked.
        case Column::rxId: return PageCell{ShownText::number(row.rxId), faces.channel.font, Tone::inkContext, {}, {}};
        case Column::rxName: return marked(ShownText::name(row.rxName), faces.channel.font, Tone::ink);
        case Column::transmitter: return titled(row.txTitle, row.txTold);
        case Column::txChannel: return marked(ShownText::name(row.txChannel), faces.channel.font, Tone::ink);
        case Column::note: return PageCell{ShownText::name(row.note), faces.body.font, Tone::warn, {}, {}};
        case Column::path: return marked(row.path, faces.body.font, Tone::inkContext);
    }
    // A value outside the cases above gives a blank cell.
    return {};
}

}  // namespace rigmere
