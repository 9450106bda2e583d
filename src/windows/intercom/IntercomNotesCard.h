#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "intercom/NotesStore.h"

class QLineEdit;

namespace rigmere {

class GrowingTextField;
class LinkButton;
class ToneLabel;

// The overview's notes card: the show name and a few lines about the
// system, edited straight into the window's notes store, with Import and
// Export for notes kept on this computer. It follows the store: a change made
// elsewhere reaches the fields, while a field being typed in keeps its
// cursor because its own text comes back unchanged.
class IntercomNotesCard : public QWidget {
public:
    IntercomNotesCard(std::shared_ptr<NotesStore> notes, std::string systemName, bool kept,
                      std::function<void()> exportNotes, std::function<void()> importNotes, QWidget* parent = nullptr);
    ~IntercomNotesCard() override;

    QLineEdit* showNameField() const { return showName_; }
    GrowingTextField* aboutField() const { return about_; }
    LinkButton* exportLink() const { return export_; }
    LinkButton* importLink() const { return import_; }
    ToneLabel* problemText() const { return problem_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    std::shared_ptr<NotesStore> notes_;
    NotesStore::ObserverId observer_ = 0;
    std::string systemName_;
    bool kept_;
    QLineEdit* showName_ = nullptr;
    GrowingTextField* about_ = nullptr;
    LinkButton* export_ = nullptr;
    LinkButton* import_ = nullptr;
    ToneLabel* problem_ = nullptr;
};

}  // namespace rigmere
