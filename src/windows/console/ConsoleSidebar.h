#pragma once
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "windows/console/model/ConsoleSidebarModel.h"

class QListWidget;

namespace rigmere {

// The list of pages the file allows, then the session's devices. Choosing
// a row hands its item to `chosen`; the window's selection is shown with
// setSelection.
class ConsoleSidebar : public QWidget {
public:
    ConsoleSidebar(ConsoleSidebarModel model, QWidget* parent = nullptr);

    void setSelection(const std::optional<ConsoleItem>& item);
    std::function<void(std::optional<ConsoleItem>)> chosen;

    QListWidget* list() const { return list_; }
    const ConsoleSidebarModel& model() const { return model_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTones();

    ConsoleSidebarModel model_;
    QListWidget* list_;
    // The item of each list row; none for a section header.
    std::vector<std::optional<ConsoleItem>> items_;
    // The title of each list row, for its tip.
    std::vector<ShownText> titles_;
    bool quiet_ = false;
};

}  // namespace rigmere
