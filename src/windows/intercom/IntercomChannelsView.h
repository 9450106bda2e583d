#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>

#include "intercom/NotesStore.h"
#include "windows/intercom/model/IntercomChannelsModel.h"
#include "windows/intercom/model/IntercomItem.h"

class QLineEdit;
class QScrollArea;

namespace rigmere {

class IntercomChannelsCanvas;
class ToneLabel;

// The channels page: every channel the search keeps, with its number, its
// name (which opens its page), its use note edited in place, its Arcadia
// ports and who holds it. A note typed here goes straight to the store; the
// list is worded again from the store after every change, and the note
// fields are kept (not made anew), so typing never loses the cursor.
class IntercomChannelsView : public QWidget {
public:
    IntercomChannelsView(std::shared_ptr<const IntercomIndex> index, std::shared_ptr<NotesStore> notes, Query query,
                         std::function<void(const IntercomItem&)> open, QWidget* parent = nullptr);
    ~IntercomChannelsView() override;

    void setQuery(Query query);
    const IntercomChannelsModel& model() const { return *model_; }
    IntercomChannelsCanvas* canvas() const { return canvas_; }
    QLineEdit* noteField(int64_t channel) const;
    QString countText() const;

private:
    void rebuild();

    std::shared_ptr<const IntercomIndex> index_;
    std::shared_ptr<NotesStore> notes_;
    NotesStore::ObserverId observer_ = 0;
    Query query_;
    std::function<void(const IntercomItem&)> open_;
    std::unique_ptr<IntercomChannelsModel> model_;
    ToneLabel* count_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    IntercomChannelsCanvas* canvas_ = nullptr;
};

// The channel list, painted in one widget, with a note field per row laid
// over the Used for column.
class IntercomChannelsCanvas : public QWidget {
public:
    explicit IntercomChannelsCanvas(QWidget* parent = nullptr);

    void setModel(const IntercomChannelsModel* model);
    std::function<void(int64_t channel)> openChannel;
    std::function<void(int64_t channel, const QString& text)> noteEdited;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    QLineEdit* field(int64_t channel) const;
    // The rectangle of a channel's name, in the canvas; empty when not shown.
    QRectF nameRect(int64_t channel) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct RowBox {
        double top = 0, height = 0;
        QRectF name;
        QRectF cutPorts, cutHolders;  // the cells cut short, whose tooltip shows them whole
    };
    struct Columns {
        double x[6];
        double w[6];
    };
    Columns columns(double width) const;
    void layOut(double width) const;
    void placeFields();
    std::optional<size_t> rowAt(const QPointF& point) const;

    const IntercomChannelsModel* model_ = nullptr;
    std::unordered_map<int64_t, QLineEdit*> fields_;
    mutable double laidWidth_ = -1;
    mutable double height_ = 0;
    mutable std::vector<RowBox> rows_;
};

}  // namespace rigmere
