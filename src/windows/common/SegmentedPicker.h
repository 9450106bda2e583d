#pragma once
#include <QPushButton>
#include <QWidget>

#include "util/ShownText.h"

class QButtonGroup;
class QHBoxLayout;

namespace rigmere {

// One segment of a segmented picker: a checkable push button that paints
// its part of the joined control. The chosen segment is filled with the
// accent and its title drawn in the ground's tone, so it stands out at a
// glance in both appearances; the others are cells framed in the control
// border tone.
class Segment : public QPushButton {
public:
    explicit Segment(const ShownText& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Which ends of the joined control this segment makes (rounded corners).
    void setEnds(bool first, bool last);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool first_ = true, last_ = true;
};

// A segmented picker: segments side by side in one rounded frame, exactly
// one of them chosen (an exclusive QButtonGroup, the ids the caller gives).
class SegmentedPicker : public QWidget {
public:
    explicit SegmentedPicker(QWidget* parent = nullptr);

    // Appends a segment with the caller's id, its title drawn as it is.
    Segment* addSegment(const ShownText& title, int id);

    QButtonGroup* group() const { return group_; }

private:
    QButtonGroup* group_;
    QHBoxLayout* row_;
};

}  // namespace rigmere
