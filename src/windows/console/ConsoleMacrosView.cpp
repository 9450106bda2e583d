/*
 * Fills a page with one ConsoleMacroBlock per bank and one for the macros on no key, and on a new
 * query remakes the model and all that content.
 */
#include "windows/console/ConsoleMacrosView.h"

#include "windows/common/Faces.h"
#include "windows/common/ToneLabel.h"
#include "windows/console/ConsoleMacroBlock.h"

namespace rigmere {

// The subtitle comes from a model made with an empty query, so it does not follow the search;
// setQuery leaves it alone.
ConsoleMacrosView::ConsoleMacrosView(const ConsoleIndex& index, Query query, QWidget* parent)
    : PageFrame(new PageTitle(ConsoleMacrosModel::title, ConsoleMacrosModel(index, Query()).subtitle), parent),
      index_(index), query_(query), model_(index, query) {
    fill();
}

void ConsoleMacrosView::setQuery(Query query) {
    if (query == query_) return;
    query_ = std::move(query);
    model_ = ConsoleMacrosModel(index_, query_);
    clearContent();
    fill();
}

void ConsoleMacrosView::fill() {
    addContent(new PageNote(ConsoleMacrosModel::note));
    for (const auto& bank : model_.banks) addContent(new ConsoleMacroBlock(bank, query_));
    if (!model_.noKey.empty()) addContent(new ConsoleMacroBlock(model_.noKey, query_));
    if (model_.nothingShown())
        addContent(new ToneLabel(ConsoleMacrosModel::noMacro, Faces::sans(12.5, Faces::Weight::italic), Tone::inkFaint));
}

}  // namespace rigmere
