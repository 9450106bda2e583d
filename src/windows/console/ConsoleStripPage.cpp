#include "windows/console/ConsoleStripPage.h"

#include <QDialog>
#include <QVBoxLayout>

#include "windows/common/CloseLater.h"
#include "windows/common/CopiedText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Sheets.h"
#include "windows/common/WindowKeys.h"
#include "windows/console/ConsoleEQPanel.h"
#include "windows/console/ConsoleStripTableView.h"
#include "windows/console/model/ConsoleStripPagesModel.h"

namespace rigmere {

ConsoleStripPage::ConsoleStripPage(const ConsoleIndex& index, Query query, const ShownText& title,
                                   const ShownText& subtitle, QWidget* parent)
    : ConsoleTogglePage(title, subtitle, std::move(query), parent), index_(index) {}

ConsoleStripTableView* ConsoleStripPage::addStripTable(ConsoleStripTableModel model) {
    auto* table = new ConsoleStripTableView(std::move(model), index_);
    table->openEQ = [this](int64_t stripId) { openEQ(stripId); };
    addContent(table);
    return table;
}

std::vector<ConsoleStripTableView*> ConsoleStripPage::stripTables() const {
    // By their C++ type: the tables have no meta-object of their own for findChildren.
    std::vector<ConsoleStripTableView*> tables;
    for (QObject* child : body()->children())
        if (auto* table = dynamic_cast<ConsoleStripTableView*>(child)) tables.push_back(table);
    return tables;
}

void ConsoleStripPage::openEQ(int64_t stripId) {
    const DigicoStrip* strip = index_.strip(stripId);
    if (!strip || sheet_) return;
    eqStrip_ = stripId;
    auto* sheet = new QDialog(window());
    const ShownText title = consoleEQTitle(index_, *strip);
    copied::setWindowTitle(*sheet, title);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ConsoleEQPanel(title, strip->eq, [this] { closeEQ(); }));
    sheet->setFixedWidth(int(ConsoleEQPanel::width));
    // Dismissed by the window's own means (the close box): the page's
    // selection goes with it.
    connect(sheet, &QDialog::finished, this, [this] { eqStrip_.reset(); });
    // It holds the keyboard over the window's menus: Ctrl+W closes the
    // sheet, Ctrl+Q still quits.
    WindowKeys::install(sheet, [this] { closeEQ(); });
    sheet_ = sheet;
    Sheets::present(sheet);
}

void ConsoleStripPage::closeEQ() {
    eqStrip_.reset();
    closeLater(sheet_);
}

}  // namespace rigmere
