/*
 * Hands out a Links model: the kept one when its sides match, one made on the spot, or a
 * placeholder from building() when the work goes to the reading queue. kept_ and keptFor_ are set
 * together, so a kept model answers only for its own sides.
 */
#include "windows/switches/SwitchLinksMaker.h"

#include "windows/common/ReadQueue.h"

namespace rigmere {

SwitchLinksMaker::SwitchLinksMaker(QObject* taker, std::function<void()> made)
    : taker_(taker), made_(std::move(made)) {}

std::shared_ptr<const SwitchLinksModel> SwitchLinksMaker::modelFor(const SwitchLinksSides& sides) {
    if (kept_ && keptFor_ == sides) return kept_;
    if (SwitchLinksModel::madeAtOnce(sides)) {
        keptFor_ = sides;
        kept_ = std::make_shared<const SwitchLinksModel>(sides, Query());
        return kept_;
    }
    if (asked_ != sides) {
        asked_ = sides;
        ReadQueue::runFor(
            taker_,
            [this, sides]() -> ReadQueue::Then {
                auto model = std::make_shared<const SwitchLinksModel>(sides, Query());
                return [this, sides, model] {
                    keptFor_ = sides;
                    kept_ = model;
                    // A job overtaken by a later one still stores its model but does not call
                    // made_.
                    if (asked_ == sides && made_) made_();
                };
            },
            ReadQueue::Lane::pages);
    }
    return std::make_shared<const SwitchLinksModel>(SwitchLinksModel::building(sides));
}

}  // namespace rigmere
