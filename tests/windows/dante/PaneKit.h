#pragma once
// What the diagram panes' tests share: the shipped festival preset with its
// network system, a page ground to host a pane on (the Dante window paints
// the sheet ground and drafting grid behind its pages), pointer events at
// sheet points, and pictures written for a person to look at.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidget>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "network/NetworkModel.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "windows/common/Tone.h"
#include "windows/sheet/SheetView.h"

namespace rigmere::panekit {

inline std::string examples() { return std::string(RIGMERE_FIXTURES) + "/../../examples/"; }

// The festival preset, joined to its network system when asked.
inline std::unique_ptr<PresetIndex> festival(bool withNetwork) {
    std::ifstream in(examples() + "festival-stage.xml", std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto index = std::make_unique<PresetIndex>(PresetParser::parse(std::string_view(xml), "festival-stage.xml", std::nullopt));
    if (withNetwork)
        index->setNetwork(NetworkSource::match(NetworkSource::open(examples() + "festival-stage-network.json"),
                                               index->preset()));
    return index;
}

// The page ground: the sheet colour with its drafting grid.
class Ground : public QWidget {
public:
    explicit Ground(QWidget* pane, QSize size) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        pane->setParent(this);
        column->addWidget(pane);
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Tone::ground());
        p.setPen(QPen(Tone::grid(), 1));
        for (int x = 0; x <= width(); x += 24) p.drawLine(x, 0, x, height());
        for (int y = 0; y <= height(); y += 24) p.drawLine(0, y, width(), y);
    }
};

inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The viewport point showing a sheet point.
inline QPointF at(const SheetView& sheet, QPointF sheetPoint) {
    return sheet.viewRect(QRectF(sheetPoint, QSizeF(0, 0))).topLeft() - sheet.origin();
}

inline void move(SheetView& sheet, QPointF sheetPoint) {
    const QPointF p = at(sheet, sheetPoint);
    QMouseEvent e(QEvent::MouseMove, p, p, sheet.viewport()->mapToGlobal(p.toPoint()), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(sheet.viewport(), &e);
}

// A single click (double = false) or the second press of a double click.
inline void click(SheetView& sheet, QPointF sheetPoint, bool twice = false) {
    static uint64_t clock = 1000000;
    clock += 5000;
    const QPointF p = at(sheet, sheetPoint);
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, p, sheet.viewport()->mapToGlobal(p.toPoint()), Qt::LeftButton, buttons, Qt::NoModifier);
        e.setTimestamp(clock);
        QApplication::sendEvent(sheet.viewport(), &e);
        clock += 20;
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (twice) {
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

// The tooltip the sheet answers at a sheet point, as shown.
inline QString toolTipAt(SheetView& sheet, QPointF sheetPoint) {
    const QPoint p = at(sheet, sheetPoint).toPoint();
    QHelpEvent e(QEvent::ToolTip, p, sheet.viewport()->mapToGlobal(p));
    QApplication::sendEvent(sheet.viewport(), &e);
    return QToolTip::text();
}

inline QString shot(const QWidget& widget, const std::string& name) {
    QDir().mkpath(QStringLiteral(RIGMERE_UI_SHOTS));
    const QString path = QStringLiteral(RIGMERE_UI_SHOTS) + "/" + QString::fromStdString(name) + ".png";
    const_cast<QWidget&>(widget).grab().save(path);
    return path;
}

// Whether two colours are alike within a few steps per channel.
inline bool alike(QColor a, QColor b, int within = 6) {
    return std::abs(a.red() - b.red()) <= within && std::abs(a.green() - b.green()) <= within &&
           std::abs(a.blue() - b.blue()) <= within;
}

}  // namespace rigmere::panekit
