/*
 * Maps one change and one column to a finished table cell, choosing face and tone by column and
 * colouring added and removed kinds. It keeps no state; at indexes rows.changes() unchecked and
 * must be below its size.
 */
#include "windows/dante/CompareCells.h"

namespace rigmere {

PageCell compareCell(const CompareRows& rows, uint32_t at, ComparePageModel::Column column, const Query& query,
                     const TableFaces& faces) {
    using Column = ComparePageModel::Column;
    const Change& change = rows.changes()[at];
    const ShownText text = ComparePageModel::shownCellText(rows, at, column);
    // Used for the device, field, before and after columns; the others show no match.
    const std::optional<Utf16Range> match = highlightRange(text.text(), query);
    const QFont& body = faces.body.font;
    const QFont& medium = faces.medium.font;
    switch (column) {
        case Column::category: return PageCell{text, body, Tone::inkContext, {}, {}};
        case Column::kind: {
            Tone::Choice tone = Tone::ink;
            if (change.kind == ChangeKind::added) tone = Tone::ok;
            if (change.kind == ChangeKind::removed) tone = Tone::alarm;
            return PageCell{text, medium, tone, {}, {}};
        }
        case Column::device: {
            PageCell cell{text, medium, Tone::ink, match, {}};
            // A title that says which device of a name the row is about keeps that end.
            cell.keepsEnd = text.text() != change.device;
            return cell;
        }
        case Column::channel: return PageCell{text, faces.channel.font, Tone::ink, {}, {}};
        case Column::field: return PageCell{text, body, Tone::ink, match, {}};
        // The last field follows the change's own value, not the shown text, so it stays empty
        // when there is no earlier value.
        case Column::before: return PageCell{text, body, Tone::ink, match, change.before.empty() ? ShownText() : text};
        case Column::after: return PageCell{text, body, Tone::ink, match, change.after.empty() ? ShownText() : text};
    }
    // Reached only by a value outside the enumerators.
    return {};
}

}  // namespace rigmere
