#pragma once
// A sheet with a plain rectangle for a drawing, hosted at a known visible
// size, and events sent straight to its viewport, for the sheet's tests.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <optional>
#include <vector>

#include "windows/sheet/SheetView.h"

namespace rigmere::sheettest {

class TestSheet : public SheetView {
public:
    using SheetView::SheetView;
    QSizeF size{1000, 500};
    std::optional<QRectF> selection;
    std::vector<int> downs;  // click counts
    int moves = 0;
    QSizeF sheetSize() const override { return size; }
    std::optional<QRectF> selectionRect() const override { return selection; }

protected:
    void sheetMouseMoved(const SheetPointer&) override { ++moves; }
    void sheetMouseDown(const SheetPointer& p) override { downs.push_back(p.clickCount); }
};

// A window holding one sheet whose visible area is exactly w by h.
template <typename Sheet = TestSheet>
struct Hosted {
    QWidget window;
    Sheet* sheet = new Sheet(&window);
    explicit Hosted(int w = 800, int h = 600) {
        // Sized before it is shown, so that the first size it sees is the
        // one it goes home in.
        window.resize(3000, 2000);
        setClip(w, h);
        window.show();
    }
    void setClip(int w, int h) {
        const int barW = sheet->verticalScrollBar()->sizeHint().width();
        const int barH = sheet->horizontalScrollBar()->sizeHint().height();
        sheet->setGeometry(0, 0, w + barW, h + barH);
    }
};

inline void mouse(SheetView& s, QEvent::Type type, QPointF at, Qt::MouseButtons buttons, uint64_t time,
                  QPointF window = QPointF(-1, -1)) {
    const QPointF scene = window.x() < 0 ? at : window;
    QMouseEvent e(type, at, scene, s.viewport()->mapToGlobal(at.toPoint()),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    e.setTimestamp(time);
    QApplication::sendEvent(s.viewport(), &e);
}

inline void key(SheetView& s, QEvent::Type type, bool autoRepeat = false) {
    QKeyEvent e(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
    QApplication::sendEvent(&s, &e);
}

inline void wheel(SheetView& s, QPointF at, QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers) {
    QWheelEvent e(at, s.viewport()->mapToGlobal(at), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.viewport(), &e);
}

}  // namespace rigmere::sheettest
