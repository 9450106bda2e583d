#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "windows/intercom/IntercomKeyCellPaint.h"
#include "windows/intercom/model/IntercomRolesModel.h"

namespace rigmere {

// The department tables of the roles page, painted in one widget: hundreds
// of roles with up to twelve keys each would be thousands of widgets. The
// lines are measured once per width and only those in view are painted. A
// click on a role's name hands its row to `openRole`. Every line's height is
// first guessed without laying out text; a line is measured exactly when it
// is painted or pointed at, once per width.
class IntercomRolesCanvas : public QWidget {
public:
    explicit IntercomRolesCanvas(QWidget* parent = nullptr);

    // The faces' line heights a line's height is guessed from, read here on
    // the window's thread so that the guesses can be made away from it.
    struct GuessMetrics {
        IntercomKeyCellPaint::Metrics cells;
        double nameLine = 0, deviceLine = 0, unitLine = 0;
    };
    static GuessMetrics guessMetrics();
    // Every role line's guessed height, the blocks' rows one after another:
    // arithmetic on the model, no text laid out. Gives up (unfinished) once
    // `overtaken` says so.
    static std::vector<double> guesses(const IntercomRolesModel& model, const GuessMetrics& metrics,
                                       const std::function<bool()>& overtaken = {});

    // `guesses`, when given, are the model's lines' guessed heights made
    // beforehand; otherwise they are made here.
    void setModel(const IntercomRolesModel* model, std::shared_ptr<const std::vector<double>> guesses = nullptr);
    std::function<void(const IntercomRolesModel::Row& row)> openRole;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The rectangle of a role's name, in the canvas; empty when not shown.
    // The lines down to it are measured exactly first. `ordinal` picks one
    // of two roles of one id.
    QRectF nameRect(int64_t roleId, size_t ordinal = 0) const;
    // How many lines have been measured exactly since the model was set.
    long measuredLines() const { return measured_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct LineBox {
        size_t block, row;
        double top, height;
        QRectF name;  // set when measured
        bool exact = false;
    };
    struct BlockBox {
        double top, bandHeight, headingHeight, height;
    };
    void layOut(double width) const;
    // Replaces a line's guessed height with its measured one, moving the
    // lines and tables below it.
    void measureLine(size_t line) const;
    std::optional<size_t> lineAt(const QPointF& point) const;
    void paintBlockFrame(QPainter& painter, size_t block) const;
    void paintLine(QPainter& painter, const LineBox& line) const;

    const IntercomRolesModel* model_ = nullptr;
    mutable std::shared_ptr<const std::vector<double>> guesses_;
    mutable double laidWidth_ = -1;
    mutable double height_ = 0;
    mutable std::vector<BlockBox> blocks_;
    mutable std::vector<LineBox> lines_;
    mutable long measured_ = 0;
};

}  // namespace rigmere
