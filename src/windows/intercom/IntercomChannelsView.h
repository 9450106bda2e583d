#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "intercom/NotesStore.h"
#include "windows/common/LaidText.h"
#include "windows/intercom/IntercomLatestPick.h"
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
// fields are kept (not made anew), so typing never loses the cursor. The
// list of a large save is worded away from the window: the page shows its
// heading alone until the first list comes, and a search or a note keeps
// the list shown until its own comes.
class IntercomChannelsView : public QWidget {
public:
    IntercomChannelsView(std::shared_ptr<const IntercomIndex> index, std::shared_ptr<NotesStore> notes, Query query,
                         std::function<void(const IntercomItem&)> open, QWidget* parent = nullptr);
    ~IntercomChannelsView() override;

    void setQuery(Query query);
    // Whether a list has come; `model` and `query` are those of the list shown.
    bool rowsShown() const { return model_ != nullptr; }
    const IntercomChannelsModel& model() const { return *model_; }
    const Query& query() const { return shownQuery_; }
    IntercomChannelsCanvas* canvas() const { return canvas_; }
    QLineEdit* noteField(int64_t channel) const;
    QString countText() const;

private:
    // Words the list again for the search and the notes as they are now.
    void rebuild();
    void showRows(const IntercomChannelsModel& model, const Query& query);

    std::shared_ptr<const IntercomIndex> index_;
    std::shared_ptr<NotesStore> notes_;
    NotesStore::ObserverId observer_ = 0;
    // The search last asked for.
    Query query_;
    std::function<void(const IntercomItem&)> open_;
    // The list shown, held by `pick_`, and the search it was made for.
    const IntercomChannelsModel* model_ = nullptr;
    Query shownQuery_;
    IntercomLatestPick<IntercomChannelsModel> pick_;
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
    // A row as laid out in the width: its texts are painted from the same
    // layouts, since wording a channel's holders again at each paint would
    // cost as much as measuring them.
    struct RowBox {
        double top = 0, height = 0;
        QRectF name;
        QRectF cutPorts, cutHolders;  // the cells cut short, whose tooltip shows them whole
        std::optional<LaidText> nameText, holdersText;
        std::vector<LaidText> portTexts;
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
