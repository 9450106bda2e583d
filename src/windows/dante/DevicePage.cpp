/*
 * Shows the page of one device: a header with title, warnings and facts, a bar with the mode
 * picker and filter, and below them one view for the current mode. The model holds the mode,
 * query, filter and sort order. A change goes to the model first, then refreshControls copies it
 * into the controls, and then the mode's view is refilled in place or replaced by showMode.
 * Requests to open another device from these views come back through openDevice to the callbacks
 * the page was given.
 */
#include "windows/common/ShownSentence.h"
#include "windows/common/SegmentedPicker.h"
#include "windows/dante/DevicePage.h"

#include "util/QuotedText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "windows/common/CloseLater.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/EmptyState.h"
#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/ToneLabel.h"
#include "windows/common/model/Utf16Range.h"
#include "windows/dante/ChannelFonts.h"
#include "windows/dante/DanteTable.h"
#include "windows/dante/DevicePageHooks.h"
#include "windows/dante/DeviceTitle.h"
#include "windows/dante/FactsGrid.h"
#include "windows/dante/SourceFlowView.h"
#include "windows/dante/panes/DeviceFlowView.h"

namespace rigmere {

namespace {

QFont body() { return face(13, Faces::Weight::regular); }

// A symbol and a text side by side in one tone.
QWidget* symbolLabel(const char* symbol, const ShownText& text, Tone::Choice tone) {
    // The box is returned without a parent; the layout it is added to gives it one.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* glyph = new QLabel;
    glyph->setPixmap(Icons::icon(QString::fromUtf8(symbol), tone).pixmap(14, 14));
    row->addWidget(glyph);
    row->addWidget(new ToneLabel(text, body(), tone));
    return box;
}

std::vector<DanteColumn> receiveColumns() {
    // The columns must stand in the order of the RxColumn values, because fillReceiveTable
    // switches on the column index with those enumerators and a clicked heading's index goes
    // straight to the model's sort.
    auto title = [](DevicePageModel::RxColumn c) { return QString::fromUtf8(DevicePageModel::rxHeading(c)); };
    return {{title(DevicePageModel::rxNumber), 44, true},
            {title(DevicePageModel::receiveChannel), 150},
            {title(DevicePageModel::fromDevice), 150},
            {title(DevicePageModel::fromChannel), 150},
            {title(DevicePageModel::note), 120}};
}

std::vector<DanteColumn> flowColumns() {
    // The order is matched by the plain indexes 0 to 2 and the default case in makeFlowsTable, so
    // change both together.
    return {{QStringLiteral("Flow"), 44, true},
            {QStringLiteral("Kind"), 80, true},
            {QStringLiteral("Channels"), 260},
            {QStringLiteral("Destination"), 120}};
}

}  // namespace

DevicePage::DevicePage(const PresetIndex& index, const Device& device, Query query, Navigator& nav, Open open,
                       OpenItem openItem, const RenderCue& renderCue, QWidget* parent)
    : QWidget(parent),
      model_(index, device, std::move(query)),
      nav_(nav),
      open_(std::move(open)),
      openItem_(std::move(openItem)),
      renderCue_(renderCue) {
    // Runs before any widget is built, so that the header, the controls and the first view all
    // read the state it leaves in the model.
    model_.appear(nav_, renderCue_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(new Divider);
    layout->addWidget(buildModeBar());
    layout->addWidget(new Divider);
    modeArea_ = new QVBoxLayout;
    modeArea_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(modeArea_, 1);
    // Needs the title, picker, box and count label, so it must follow both build calls.
    refreshControls();
    showMode();
}

// The pop-over tells the page when it goes; it must go while the page is whole.
DevicePage::~DevicePage() { delete popover_; }

QWidget* DevicePage::buildHeader() {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    // The name and maker share the line the row leaves them, both cut with
    // "…" rather than run into each other; the title takes the flexible room.
    title_ = new DeviceTitle;
    // Left without text here; refreshControls sets its texts together with the query.
    first->addWidget(title_, 1);
    // Without problems the button is never made and attention_ stays null, which applyTones and
    // showProblems test for.
    if (model_.problemCount() > 0) {
        attention_ = new QToolButton;
        attention_->setAutoRaise(true);
        attention_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        attention_->setIcon(Icons::icon(QStringLiteral("exclamationmark.circle.fill"), Tone::warn));
        attention_->setText(shownText(model_.problemsText()));
        CutTextTip::set(attention_, DevicePageModel::problemsTooltip);
        attention_->setFont(body());
        applyTones();
        connect(attention_, &QToolButton::clicked, this, [this] { showProblems(); });
        first->addWidget(attention_, 0, Qt::AlignVCenter);
    }
    if (model_.showsPreferredLeader())
        first->addWidget(symbolLabel("clock", DevicePageModel::preferredLeader, Tone::inkContext));
    if (auto warning = model_.clockWarning())
        first->addWidget(symbolLabel("clock.badge.exclamationmark", *warning, Tone::warn));
    column->addLayout(first);

    facts_ = new FactsGrid(model_.facts());
    column->addWidget(facts_);
    return header;
}

QWidget* DevicePage::buildModeBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);

    auto* picker = new SegmentedPicker;
    picker->setFixedWidth(420);
    modes_ = picker->group();
    // The mode's integer value is the button's id: idClicked hands it back, and refreshControls
    // and modeButton look buttons up by it.
    for (DeviceMode mode : allDeviceModes) picker->addSegment(shownRawValue(mode), int(mode))->setFont(body());
    // idClicked comes from clicks and not from setChecked, so refreshControls can check a segment
    // without ending up in setMode.
    connect(modes_, &QButtonGroup::idClicked, this, [this](int id) { setMode(DeviceMode(id)); });
    row->addWidget(picker);
    row->addStretch(1);

    patchedOnlyBox_ = new QCheckBox(QString::fromUtf8(DevicePageModel::patchedOnlyTitle));
    CutTextTip::set(patchedOnlyBox_, DevicePageModel::patchedOnlyTooltip);
    connect(patchedOnlyBox_, &QCheckBox::toggled, this, [this](bool on) { setPatchedOnly(on); });
    row->addWidget(patchedOnlyBox_);

    count_ = new ToneLabel(ShownText(), body(), Tone::inkContext);
    // A fixed width keeps the check box from moving when the count's text changes length.
    count_->setFixedWidth(190);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(count_);
    return bar;
}

// Copies the model's state into the controls, one way. Call it after each change to the model's
// mode, query or filter, since the title, the box and the count depend on them.
void DevicePage::refreshControls() {
    title_->setTexts(model_.titleName(), model_.titleMakerModel(), model_.query());
    if (auto* button = modes_->button(int(model_.mode))) button->setChecked(true);
    {
        // setChecked emits toggled, which is wired to setPatchedOnly; the blocker keeps this copy
        // from being handled as a user's change.
        const QSignalBlocker quiet(patchedOnlyBox_);
        patchedOnlyBox_->setChecked(model_.patchedOnly);
    }
    patchedOnlyBox_->setEnabled(model_.patchedOnlyEnabled());
    count_->setText(model_.countText());
}

void DevicePage::applyTones() {
    // The palette stores the colour as it was at the time of the call, so changeEvent calls this
    // again when the application's palette changes.
    if (!attention_) return;
    QPalette p = attention_->palette();
    p.setColor(QPalette::ButtonText, Tone::warn());
    attention_->setPalette(p);
}

void DevicePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange) applyTones();
}

void DevicePage::setQuery(Query query) {
    model_.setQuery(std::move(query));
    refreshControls();
    // The receive and transmit views are the ones built with the query, so they alone are
    // refilled. In the other modes the new query shows in the title, and a later switch of mode
    // builds its view from the model.
    switch (model_.mode) {
        case DeviceMode::receive: fillReceiveTable(); break;
        case DeviceMode::transmit:
            if (auto* view = transmitView()) view->setRows(model_.txRows(), model_.query());
            break;
        default: break;
    }
}

void DevicePage::setMode(DeviceMode mode) {
    // Choosing the current mode again leaves its view alone, so it isn't rebuilt for nothing.
    if (mode == model_.mode) return;
    // Set before showMode, which picks the view by it, and before receiveTable, which tests it.
    model_.mode = mode;
    refreshControls();
    showMode();
}

void DevicePage::setPatchedOnly(bool patchedOnly) {
    if (patchedOnly == model_.patchedOnly) return;
    model_.patchedOnly = patchedOnly;
    refreshControls();
    switch (model_.mode) {
        case DeviceMode::flow:
            // The flow view counts the other way round: patched only means unused channels are not
            // shown. It is changed in place, as are the two channel lists; the flows and details
            // modes don't use the filter.
            if (auto* view = flowView()) view->setShowUnused(!patchedOnly);
            break;
        case DeviceMode::receive: fillReceiveTable(); break;
        case DeviceMode::transmit:
            if (auto* view = transmitView()) view->setRows(model_.txRows(), model_.query());
            break;
        default: break;
    }
}

bool DevicePage::takeFocus() {
    // False means the navigator had nothing for this page and nothing was changed. Otherwise the
    // view is rebuilt even if the mode stays the same, unlike in setMode.
    if (!model_.takeFocus(nav_)) return false;
    refreshControls();
    showMode();  // a transmit channel asked for is selected in a fresh view
    return true;
}

void DevicePage::showMode() {
    // The old view is hidden at once, as it would otherwise stay visible until the event loop
    // deletes it. Deletion is deferred because the view may still be running the handler that led
    // here.
    if (modeView_) {
        modeArea_->removeWidget(modeView_);
        modeView_->hide();
        modeView_->deleteLater();
    }
    switch (model_.mode) {
        case DeviceMode::flow:
            modeView_ = new DeviceFlowView(
                model_.index(), model_.device(),
                [this](const FlowDevice& device) { openDevice(SidebarItem::device(device.name, device.ordinal)); },
                !model_.patchedOnly);
            break;
        case DeviceMode::receive: modeView_ = makeReceiveTable(); break;
        case DeviceMode::transmit:
            // The selected channel is passed only here, at construction; later refills through
            // setRows carry just the rows and the query.
            modeView_ = new SourceFlowView(model_.txRows(), false, model_.query(),
                                           [this](const SidebarItem& device) { openDevice(device); }, model_.pathOf(),
                                           model_.initialSelectedTx(), renderCue_);
            break;
        case DeviceMode::flows: modeView_ = makeFlowsTable(); break;
        case DeviceMode::details: modeView_ = makeDeviceDetails(model_.index(), model_.device()); break;
    }
    modeArea_->addWidget(modeView_, 1);
    modeView_->show();
}

// Builds the table and its handlers once per visit to the mode; fillReceiveTable then supplies the
// rows, here and after each change of sort, query or filter.
QWidget* DevicePage::makeReceiveTable() {
    auto* table = new DanteTableView(new DanteTableModel(receiveColumns()));
    table->setQuery(model_.query());
    table->sortClicked = [this](int column) {
        model_.sortReceiveBy(column);
        fillReceiveTable();
    };
    // Gives the device a row's subscription names, or nothing for an index outside the rows, such
    // as -1, or a channel the model has no device for. It looks in rxRows_ at the time of the
    // call, so it follows the current order.
    auto sourceOf = [this](int row) -> std::optional<std::string> {
        if (row < 0 || size_t(row) >= rxRows_.size()) return std::nullopt;
        return model_.rxToOpen(rxRows_[size_t(row)].id);
    };
    table->menuItem = [this, sourceOf](int row) -> std::optional<Sentence> {
        // The title is worded by the model, its names through their step.
        if (sourceOf(row)) return Sentence("Show ") + Sentence::worded(rxRows_[size_t(row)].fromTitle.text());
        return std::nullopt;
    };
    // The menu and activation share one handler, so a row without a source has no menu entry and
    // does nothing when activated.
    table->menuChosen = table->activated = [this, sourceOf](int row) {
        // A subscription names its transmitter, and a name means the first
        // device of that name, also where this device shares it.
        if (auto device = sourceOf(row)) openDevice(SidebarItem::device(*device));
    };
    // Set before the fill, not just by the caller: fillReceiveTable finds its table through
    // modeView_, and would otherwise miss the new one and leave it empty.
    modeView_ = table;
    fillReceiveTable();
    return table;
}

void DevicePage::fillReceiveTable() {
    auto* table = receiveTable();
    // Null when another mode is shown; makeReceiveTable fills a fresh table on the next visit.
    if (!table) return;
    table->setQuery(model_.query());
    // The cell function below reads this member by row index, so the rows must be replaced before
    // setRows announces their new number.
    rxRows_ = model_.rxRows();
    table->tableModel()->setRows(int(rxRows_.size()), [this](int row, int column) {
        const RxRow& r = rxRows_[size_t(row)];
        DanteCell cell;
        cell.font = body();
        switch (column) {
            case DevicePageModel::rxNumber:
                cell.text = ShownText::number(r.id);
                cell.font = ChannelFonts::channel();
                cell.tone = Tone::inkContext;
                break;
            case DevicePageModel::receiveChannel:
                cell.text = r.name.empty() ? ShownText("—") : ShownText::name(r.name);
                // A subscribed channel stands out by a heavier face, not by another colour.
                cell.font = r.isSubscribed ? ChannelFonts::channelMedium() : ChannelFonts::channel();
                cell.highlight = true;
                break;
            case DevicePageModel::fromDevice:
                cell.text = r.fromTitle;
                cell.highlight = true;
                break;
            case DevicePageModel::fromChannel:
                cell.text = ShownText::name(r.fromChannel);
                cell.font = ChannelFonts::channel();
                cell.highlight = true;
                break;
            case DevicePageModel::note:
                cell.text = ShownText::name(r.note);
                cell.tone = Tone::warn;
                break;
        }
        return cell;
    });
    // The sort may have several keys; the heading shows the leading one.
    const SortKey lead = model_.rxSort.front();
    table->showSort(lead.column, lead.ascending);
}

QWidget* DevicePage::makeFlowsTable() {
    const auto rows = model_.flowRows();
    // A device without flows gets a message in place of the table, so flowsTable() returns null
    // even in this mode.
    if (rows.empty())
        return new EmptyState(QStringLiteral("dot.radiowaves.left.and.right"), DevicePageModel::noFlowsTitle,
                              DevicePageModel::noFlowsText);
    auto* table = new DanteTableView(new DanteTableModel(flowColumns()));
    // The rows are captured by value because the local vector ends with this call, while the table
    // keeps asking for cells. The receive table reads a member instead, since its rows change.
    table->tableModel()->setRows(int(rows.size()), [rows](int row, int column) {
        const FlowRow& r = rows[size_t(row)];
        DanteCell cell;
        cell.font = body();
        switch (column) {
            case 0: cell.text = ShownText::number(r.id); break;
            case 1: cell.text = r.kind; break;
            case 2:
                cell.text = r.channels;
                // The full text is repeated as a tip, as a long channel list may not fit the
                // column.
                cell.tooltip = cell.text;
                break;
            default: cell.text = r.destination; break;
        }
        return cell;
    });
    return table;
}

void DevicePage::openDevice(const SidebarItem& device) {
    // The item callback is preferred because it carries the whole item, which can tell apart two
    // devices of one name. The fallback passes on the name alone.
    if (openItem_) openItem_(device);
    else if (open_) open_(device.name);
}

void DevicePage::showProblems() {
    if (!attention_) return;
    model_.showProblems = true;
    // One pop-over at a time: a second request while it is open only sets the flag again.
    if (popover_) return;
    auto* popover = new QFrame(this, Qt::Popup);
    popover_ = popover;
    // Closing deletes the pop-over, and its destroyed signal below clears the model's flag,
    // however it was closed.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both callbacks run from inside the pop-over's own content, so they ask for it to close
    // through closeLater and then open the device. One gets a name, the other an exact item.
    layout->addWidget(makeDeviceAttention(
        model_.index(), model_.problems(), nav_,
        [this, popover](const std::string& name) {
            closeLater(popover);
            open_(name);
        },
        [this, popover](const SidebarItem& device) {
            closeLater(popover);
            openDevice(device);
        }));
    connect(popover, &QObject::destroyed, this, [this] { model_.showProblems = false; });
    // The size must be settled first, since the position uses the pop-over's width. Under a button
    // 120 wide, a pop-over 300 wide starts at 60 - 150 = -90 from the button's left edge, which
    // centres it, with its top at the button's bottom.
    popover->adjustSize();
    popover->move(attention_->mapToGlobal(QPoint(attention_->width() / 2 - popover->width() / 2, attention_->height())));
    popover->show();
}

DanteTableView* DevicePage::receiveTable() const {
    // Receive and flows both use a DanteTableView, so the cast alone could not tell them apart and
    // the mode is tested too.
    return model_.mode == DeviceMode::receive ? dynamic_cast<DanteTableView*>(modeView_) : nullptr;
}

DanteTableView* DevicePage::flowsTable() const {
    return model_.mode == DeviceMode::flows ? dynamic_cast<DanteTableView*>(modeView_) : nullptr;
}

// The view's type belongs to a single mode, so the cast is test enough; it gives null in the
// others.
SourceFlowView* DevicePage::transmitView() const { return dynamic_cast<SourceFlowView*>(modeView_); }

DeviceFlowView* DevicePage::flowView() const { return dynamic_cast<DeviceFlowView*>(modeView_); }

QAbstractButton* DevicePage::modeButton(DeviceMode mode) const { return modes_->button(int(mode)); }

}  // namespace rigmere
