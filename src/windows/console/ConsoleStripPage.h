#pragma once
#include <QDialog>
#include <QPointer>
#include <optional>

#include "console/ConsoleIndex.h"
#include "windows/console/ConsoleTogglePage.h"
#include "windows/console/model/ConsoleStripTableModel.h"


namespace rigmere {

class ConsoleStripTableView;

// What the Channels and Outputs pages share: strip tables whose EQ
// thumbnails open the strip's EQ panel in a sheet 900 points wide, and the
// strip whose panel is open as page state.
class ConsoleStripPage : public ConsoleTogglePage {
public:
    const ConsoleIndex& index() const { return index_; }

    // The strip whose EQ panel is open, and the sheet that shows it.
    std::optional<int64_t> eqStrip() const { return eqStrip_; }
    void openEQ(int64_t stripId);
    void closeEQ();
    QDialog* eqSheet() const { return sheet_; }

    std::vector<ConsoleStripTableView*> stripTables() const;

protected:
    ConsoleStripPage(const ConsoleIndex& index, Query query, const ShownText& title, const ShownText& subtitle,
                     QWidget* parent = nullptr);
    ConsoleStripTableView* addStripTable(ConsoleStripTableModel model);

private:
    const ConsoleIndex& index_;
    std::optional<int64_t> eqStrip_;
    QPointer<QDialog> sheet_;
};

}  // namespace rigmere
