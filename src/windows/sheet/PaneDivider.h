#pragma once
#include <QWidget>

namespace rigmere {

// The one-point rule between a pane's header and its content, in the frame
// colour of the current appearance.
class PaneDivider : public QWidget {
    Q_OBJECT
public:
    explicit PaneDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace rigmere
