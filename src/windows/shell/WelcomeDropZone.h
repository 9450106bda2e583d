#pragma once
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QPushButton;

namespace rigmere::shell {

// The welcome window's drop zone: what the system reads and where each kind
// comes from, the Open buttons, and the target for dropped files. It takes
// local files and folders only; anything else dropped opens nothing.
class WelcomeDropZone : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeDropZone(QWidget* parent = nullptr);

    // A drag is over the zone.
    bool targeted() const { return targeted_; }
    void setTargeted(bool targeted);

    QPushButton* openButton() const { return openButton_; }
    QPushButton* openFolderButton() const { return openFolderButton_; }

    // The local paths among dropped URLs, in their order.
    static QStringList localPaths(const QList<QUrl>& urls);

Q_SIGNALS:
    // Every drop, also one that held no local file.
    void dropped(const QStringList& paths);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool targeted_ = false;
    QWidget* glyph_;
    QPushButton* openButton_;
    QPushButton* openFolderButton_;
};

}  // namespace rigmere::shell
