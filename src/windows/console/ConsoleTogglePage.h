#pragma once
#include "preset/Query.h"
#include "windows/common/PageFrame.h"
#include "windows/console/ConsoleSearchable.h"

class QCheckBox;

namespace rigmere {

// A console page whose heading holds its title and one checkbox that also
// lists what is not in use. The checkbox and the search rebuild the
// content; the checkbox starts unticked each time the window makes the page.
class ConsoleTogglePage : public PageFrame, public ConsoleSearchable {
public:
    const Query& query() const { return query_; }
    void setQuery(Query query) override;
    bool showUnused() const { return showUnused_; }
    void setShowUnused(bool on);
    QCheckBox* unusedBox() const { return unusedBox_; }

protected:
    ConsoleTogglePage(const ShownText& title, const ShownText& subtitle, Query query, QWidget* parent = nullptr);
    // Called once the subclass is made, and on every change of the search or the checkbox.
    void rebuild();
    virtual void fill() = 0;
    void setUnusedLabel(const ShownText& text);

private:
    Query query_;
    bool showUnused_ = false;
    QCheckBox* unusedBox_ = nullptr;
};

}  // namespace rigmere
