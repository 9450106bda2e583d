#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "windows/switches/model/SwitchLinksModel.h"

class QObject;

namespace rigmere {

// The Links page's model, kept for the sides it was made of, so that a later
// visit shows it at once and a search only moves its marks. A small one is
// made where it is asked for; a large one away from the window, in the
// pages' line of the reading queue, once for each set of sides: until it
// comes the page shows its heading alone, and `made` runs when it has come,
// if those sides are still the latest asked for.
class SwitchLinksMaker {
public:
    SwitchLinksMaker(QObject* taker, std::function<void()> made);

    std::shared_ptr<const SwitchLinksModel> modelFor(const SwitchLinksSides& sides);

private:
    QObject* taker_;
    std::function<void()> made_;
    std::optional<SwitchLinksSides> keptFor_, asked_;
    std::shared_ptr<const SwitchLinksModel> kept_;
};

}  // namespace rigmere
