#pragma once
#include <QAbstractButton>

#include "windows/shell/model/WelcomeModel.h"

namespace rigmere::shell {

// One file of the welcome window's recent list, drawn in one piece: its
// kind, its name and the folder holding it (cut at the start so the end of
// the path stays visible). The whole row takes the click; with the keyboard
// on it, it shows a focus frame and Return or Space opens it.
class WelcomeRecentRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit WelcomeRecentRow(RecentRow row, QWidget* parent = nullptr);

    const RecentRow& row() const { return row_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    RecentRow row_;
    QFont nameFont_;
    QFont folderFont_;
};

}  // namespace rigmere::shell
