#pragma once
#include <QWidget>
#include <memory>
#include <vector>

#include "windows/dante/model/DeviceDetailsModel.h"

namespace rigmere {

class VirtualList;

// The Details mode of a device page: a read-only grouped form of the
// device's settings, its placement by a Portolan system, its live state at
// capture and the setting groups the file captured. One painted list, since
// a hostile file may give a device any number of interfaces.
class DeviceDetailsView : public QWidget {
public:
    DeviceDetailsView(const PresetIndex& index, const Device& device, QWidget* parent = nullptr);
    ~DeviceDetailsView() override;

    const std::vector<DeviceDetailsModel::Section>& sections() const { return sections_; }
    VirtualList* list() const { return list_; }

    // One line of the form: a section's header, one of its rows or its
    // placeholder text, or the margin at the end.
    struct Line {
        enum class Kind { header, row, placeholder, margin };
        Kind kind = Kind::margin;
        size_t section = 0;
        size_t row = 0;
        bool first = false;
        bool last = false;
    };
    const std::vector<Line>& lines() const { return lines_; }

private:
    class Rows;

    std::vector<DeviceDetailsModel::Section> sections_;
    std::vector<Line> lines_;
    std::unique_ptr<Rows> rows_;
    VirtualList* list_ = nullptr;
};

}  // namespace rigmere
