#pragma once
#include <QTextEdit>
#include <functional>

#include "util/ShownText.h"

namespace rigmere {

// A plain-text field in the drafted look (no bezel, the ground at 70 %
// behind it, a 1-point frame in the control border tone) that grows downwards with its
// text from `minLines` to `maxLines` lines, then scrolls. `edited` is called
// for the user's changes only, never for setText.
class GrowingTextField : public QTextEdit {
public:
    GrowingTextField(const QFont& font, int minLines, int maxLines, const ShownText& placeholder,
                     QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Replaces the text only when it differs, so a field being typed in
    // keeps its cursor when the same text comes back to it.
    void setText(const QString& text);

    std::function<void(const QString&)> edited;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double lineHeight() const;
    int wantedHeight() const;
    int minLines_, maxLines_;
    bool quiet_ = false;
};

}  // namespace rigmere
