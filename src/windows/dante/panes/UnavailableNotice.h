#pragma once
#include <QString>
#include <QWidget>

#include "util/ShownText.h"

class QLabel;

namespace rigmere {

class ToneLabel;

// What a pane shows instead of content it cannot show: a symbol (when the
// icon set holds it), a title and a line of explanation, centred.
class UnavailableNotice : public QWidget {
    Q_OBJECT
public:
    UnavailableNotice(const QString& title, const QString& iconName, QWidget* parent = nullptr);

    void setDescription(const ShownText& description);
    QString title() const;
    QString description() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTones();

    QLabel* icon_;
    QLabel* title_;
    ToneLabel* description_;
    QString iconName_;
};

}  // namespace rigmere
