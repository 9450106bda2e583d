#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "intercom/NotesStore.h"
#include "windows/intercom/model/IntercomOverviewModel.h"

class QScrollArea;

namespace rigmere {

class IntercomExporter;
class IntercomNotesCard;
class ToneLabel;

// The first page of a configuration: the heading named after the show or
// the system, the count tiles, the notes card beside the other facts, and
// the departments table. Tiles and department rows lead to their pages. The
// heading follows the show name while it is typed.
class IntercomOverview : public QWidget {
public:
    IntercomOverview(std::shared_ptr<const IntercomFile> file, std::shared_ptr<NotesStore> notes,
                     IntercomExporter& exporter, std::function<void(const IntercomItem&)> open, QWidget* parent = nullptr);
    ~IntercomOverview() override;

    const IntercomOverviewModel& model() const { return model_; }
    QString title() const;
    QString subtitle() const;
    IntercomNotesCard* notesCard() const { return card_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The tile and department buttons, in the model's order.
    const std::vector<QWidget*>& tileWidgets() const { return tiles_; }
    QWidget* departmentsTable() const { return departments_; }

private:
    void refreshHeading();

    std::shared_ptr<const IntercomFile> file_;
    std::shared_ptr<NotesStore> notes_;
    NotesStore::ObserverId observer_ = 0;
    IntercomOverviewModel model_;
    std::function<void(const IntercomItem&)> open_;
    ToneLabel* title_ = nullptr;
    ToneLabel* subtitle_ = nullptr;
    IntercomNotesCard* card_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    std::vector<QWidget*> tiles_;
    QWidget* departments_ = nullptr;
};

}  // namespace rigmere
