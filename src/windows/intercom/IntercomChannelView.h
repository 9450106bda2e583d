#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "intercom/NotesStore.h"
#include "windows/intercom/model/IntercomChannelsModel.h"
#include "windows/intercom/model/IntercomItem.h"

namespace rigmere {

class GrowingTextField;
class ToneLabel;

// One channel's page: its name, number and ports, the use note edited in
// place, and every role that holds it on a key or as its program. The
// department and role of a row lead to their pages. The search has no
// effect here.
class IntercomChannelView : public QWidget {
public:
    IntercomChannelView(std::shared_ptr<const IntercomIndex> index, const IntercomChannel& channel,
                        std::shared_ptr<NotesStore> notes, std::function<void(const IntercomItem&)> open,
                        QWidget* parent = nullptr);
    ~IntercomChannelView() override;

    const IntercomChannelModel& model() const { return model_; }
    GrowingTextField* noteField() const { return note_; }
    QWidget* holdersTable() const { return table_; }
    QString countsText() const;

private:
    std::shared_ptr<const IntercomIndex> index_;
    std::shared_ptr<NotesStore> notes_;
    NotesStore::ObserverId observer_ = 0;
    IntercomChannelModel model_;
    GrowingTextField* note_ = nullptr;
    ToneLabel* counts_ = nullptr;
    QWidget* table_ = nullptr;
};

// The holders table of the channel page, painted; a press on a row's
// department or role text hands the item to `open`.
class IntercomChannelHolders : public QWidget {
public:
    IntercomChannelHolders(const IntercomChannelModel& model, std::function<void(const IntercomItem&)> open,
                           QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // Where a row's department and role texts are, for clicks and tests.
    QRectF departmentRect(size_t row) const;
    QRectF roleRect(size_t row) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct RowBox {
        double top = 0, height = 0;
        QRectF department, role;
    };
    // The table laid out at one width: where its columns start, how wide
    // they are, its rows and its height.
    void layOut(double width) const;
    double left(size_t column) const { return columnX_[column]; }

    const IntercomChannelModel& model_;
    std::function<void(const IntercomItem&)> open_;
    std::vector<double> needed_;  // what each column's widest text takes
    mutable double laidWidth_ = -1;
    mutable std::vector<double> columnX_, columnWidth_;
    mutable std::vector<RowBox> rows_;
    mutable double height_ = 0;
};

}  // namespace rigmere
