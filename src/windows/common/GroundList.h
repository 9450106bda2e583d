#pragma once
#include "windows/common/VirtualList.h"

namespace rigmere {

// A virtual list on the page's ground below its last row too, where the
// rows leave part of the viewport empty.
class GroundList : public VirtualList {
public:
    using VirtualList::VirtualList;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace rigmere
