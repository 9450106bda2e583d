#pragma once
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace rigmere {

// What a composer drew, or would have drawn in a pass without a drawing
// context: lets tests read section order and page breaks without pixels.
struct RecordedItem {
    enum class Kind { page, fill, line, text, shape };
    Kind kind = Kind::text;
    int page = 0;
    QRectF rect;    // page: (0, 0, size); line: from (x0, y) to (x1, y), zero height;
                    // shape: the box of a rounded rectangle or a dot
    QString text;   // text: as shown (upper-cased, cut with "…")
    QColor color;
    double lineWidth = 0;
    // text: the lines it is drawn in, as the engine wraps it (the one line
    // of a text cut to its box), when the recording keeps them.
    std::vector<QString> lines;
};

struct ComposerRecording {
    std::vector<RecordedItem> items;
    // Whether each text's lines are kept too: laying every text out once
    // more costs a recording that only reads texts and places.
    bool keepLines = false;

    std::vector<RecordedItem> ofKind(RecordedItem::Kind kind) const {
        std::vector<RecordedItem> out;
        for (const auto& item : items)
            if (item.kind == kind) out.push_back(item);
        return out;
    }
    std::vector<QString> texts(int page = 0) const {
        std::vector<QString> out;
        for (const auto& item : items)
            if (item.kind == RecordedItem::Kind::text && (page == 0 || item.page == page)) out.push_back(item.text);
        return out;
    }
};

}  // namespace rigmere
