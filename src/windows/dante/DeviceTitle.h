#pragma once
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "preset/Query.h"
#include "util/ShownText.h"
#include "windows/common/model/TitleLine.h"
#include "windows/common/model/Utf16Range.h"

namespace rigmere {

// The device page's title line: the device's name and, beside it on the
// same baseline, its maker and model, each with the query's first match
// marked. A name too long for the line is cut with "…" and the maker keeps
// a third of the line, so the two never run into each other; the whole
// texts are the tooltip then. One painted widget that takes the room the
// row gives it and asks for no more than its texts need.
class DeviceTitle : public QWidget {
public:
    explicit DeviceTitle(QWidget* parent = nullptr);

    void setTexts(const ShownText& name, const ShownText& makerModel, const Query& query);

    const QString& name() const { return name_; }
    // The marked part of the name, none without a match.
    std::optional<Utf16Range> nameMark() const { return nameMark_; }
    // The widths the two texts get at the widget's present width, and
    // whether either is cut there.
    TitleLine shares() const;
    bool isCut() const;
    // The help tag at the present width: the whole texts when the line cuts
    // them, else none.
    QString toolTipText() const;
    std::optional<ShownText> toolTip() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QFont nameFont_, makerFont_;
    ShownText nameText_, makerText_;
    QString name_, maker_;
    std::optional<Utf16Range> nameMark_, makerMark_;
    double nameWidth_ = 0, makerWidth_ = 0;
};

}  // namespace rigmere
