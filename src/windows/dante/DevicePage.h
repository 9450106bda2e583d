#pragma once
#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "windows/common/ToneLabel.h"
#include "windows/common/model/RenderCue.h"
#include "windows/dante/model/DevicePageModel.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace rigmere {

class DanteTableView;
class DeviceFlowView;
class DeviceTitle;
class FactsGrid;
class SourceFlowView;

// The page of one Dante device: its name, settings and live state above,
// and below the mode bar one of five views of its channels: the flow
// diagram, the receive table, where its transmit channels go, its multicast
// flows and the details form.
class DevicePage : public QWidget {
public:
    using Open = std::function<void(const std::string& device)>;
    // A device itself, where the page knows which of a name's devices it means.
    using OpenItem = std::function<void(const SidebarItem& device)>;

    DevicePage(const PresetIndex& index, const Device& device, Query query, Navigator& nav, Open open,
               OpenItem openItem = {}, const RenderCue& renderCue = {}, QWidget* parent = nullptr);
    ~DevicePage() override;

    const DevicePageModel& model() const { return model_; }

    // The window's search text changed: the page keeps its mode and box.
    void setQuery(Query query);
    void setMode(DeviceMode mode);
    void setPatchedOnly(bool patchedOnly);
    // A focus posted for this device while its page is shown (a link on the
    // page itself): taken up at once. False when the focus is for another device.
    bool takeFocus();

    QWidget* modeView() const { return modeView_; }
    DanteTableView* receiveTable() const;
    DanteTableView* flowsTable() const;
    SourceFlowView* transmitView() const;
    DeviceFlowView* flowView() const;
    QCheckBox* patchedOnlyBox() const { return patchedOnlyBox_; }
    QAbstractButton* modeButton(DeviceMode mode) const;
    QLabel* countLabel() const { return count_; }
    QToolButton* attentionButton() const { return attention_; }
    DeviceTitle* title() const { return title_; }
    FactsGrid* facts() const { return facts_; }

    // Opens the attention pop-over below its button.
    void showProblems();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTones();
    QWidget* buildHeader();
    QWidget* buildModeBar();
    void showMode();
    // A row or box that stands for one device opens that very device.
    void openDevice(const SidebarItem& device);
    void refreshControls();
    QWidget* makeReceiveTable();
    QWidget* makeFlowsTable();
    void fillReceiveTable();

    DevicePageModel model_;
    Navigator& nav_;
    Open open_;
    OpenItem openItem_;
    RenderCue renderCue_;

    DeviceTitle* title_ = nullptr;
    QToolButton* attention_ = nullptr;
    FactsGrid* facts_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QCheckBox* patchedOnlyBox_ = nullptr;
    ToneLabel* count_ = nullptr;
    QVBoxLayout* modeArea_ = nullptr;
    QWidget* modeView_ = nullptr;
    QPointer<QFrame> popover_;
    std::vector<RxRow> rxRows_;
};

}  // namespace rigmere
