#pragma once
#include <QFont>
#include <QWidget>
#include <vector>

#include "preset/Query.h"
#include "windows/console/model/ConsoleMacrosModel.h"

namespace rigmere {

// A framed block of macros, painted in one widget: a bank of smart keys
// (title bar, Key, On and Off captions, a row per key) or the macros on no
// key (title bar, a row per macro).
class ConsoleMacroBlock : public QWidget {
public:
    // A bank of keys.
    ConsoleMacroBlock(const ConsoleMacrosModel::Bank& bank, Query query, QWidget* parent = nullptr);
    // The macros on no key.
    ConsoleMacroBlock(const std::vector<ConsoleMacrosModel::Macro>& macros, Query query, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Row {
        ShownText key;  // empty for the no-key section, whose rows have one cell
        std::vector<ConsoleMacrosModel::Macro> on, off;
    };
    struct Layout {
        double width = -1, titleHeight = 0, captionHeight = 0, height = 0;
        std::vector<double> rowTops;
    };
    ConsoleMacroBlock(const ShownText& title, const ShownText& note, bool keyed, std::vector<Row> rows, Query query,
                      QWidget* parent);
    const Layout& layoutFor(double width) const;
    // The On and Off cells' widths (the On cell's less its trailing padding), or the one cell's.
    std::pair<double, double> cellWidths(double width) const;
    double cellHeight(const std::vector<ConsoleMacrosModel::Macro>& macros, double width) const;
    double macroHeight(const ConsoleMacrosModel::Macro& macro, double width) const;
    double paintCell(QPainter& painter, const std::vector<ConsoleMacrosModel::Macro>& macros, QPointF at, double width) const;

    QString title_, note_;
    bool keyed_;
    std::vector<Row> rows_;
    Query query_;
    QFont titleFont_, noteFont_, keyFont_, nameFont_, commandFont_, italicFont_, dashFont_;
    mutable Layout layout_;
};

}  // namespace rigmere
