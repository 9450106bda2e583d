#pragma once
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QWidget;

// Reads back what a view shows or holds for the user, as text: what its
// widgets hold (titles, tips, labels, fields, tabs, menus, item models) and
// every text item it paints. The sweeps over every page read pages this way.
namespace rigmere::test {

// One text item a painter drew: its characters in their logical order, all
// of one direction (a line of mixed directions is painted in several).
struct PaintedText {
    QString text;
    bool rightToLeft = false;
    // Where it stands on the device: the box of its line of text, so a sweep
    // can tell what shares a line with it or stands just below it.
    QRectF box;
};

// A paint device that draws nothing and keeps the text of every text item
// painted on it, in the order painted, wherever it falls.
class TextRecorder : public QPaintDevice {
public:
    // `dpi`: the resolution fonts are sized for (a window's 96, a PDF's 72).
    explicit TextRecorder(QSize size = {4096, 4096}, int dpi = 96);
    ~TextRecorder() override;

    QPaintEngine* paintEngine() const override;
    const std::vector<PaintedText>& texts() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize size_;
    int dpi_;
    std::unique_ptr<Engine> engine_;
};

// Every text item `root` and its visible children paint at their present
// size and scroll positions.
std::vector<PaintedText> paintedTexts(QWidget& root);

// One text a view holds for the user, and where it was found.
struct HeldText {
    std::string where;  // the widget's class and what of it: "QLabel text", "DeviceTable row 3 column 1 tip"
    QString text;
};

// The texts `root` and every widget in it hold, shown or not: the titles of
// widgets within a window (a window's own title is the desktop's to show),
// tips, the texts of labels, buttons, fields, group boxes and tab bars,
// the actions of every widget and menu (the menu bar's too), and of every
// item view its header titles and the display and tip texts of its first
// `maxRows` rows (children of tree rows included).
std::vector<HeldText> heldTexts(QWidget& root, int maxRows = 300);

// The widget's class as the program names it ("rigmere::DeviceTable").
std::string className(const QObject& object);

}  // namespace rigmere::test
