#include "windows/dante/model/FlowSheetRules.h"

#include "windows/dante/model/DanteWindowModel.h"

namespace rigmere::FlowSheetRules {

MapSize sheetSize(const FlowLayout& layout, const FlowMetrics& metrics) {
    const FlowChunk chunk = layout.singleChunk(metrics);
    return {2 * metrics.pad + metrics.totalWidth(), 2 * metrics.pad + chunk.height};
}

std::optional<FlowDevice> opens(const FlowLink* row, const std::optional<FlowDevice>& deviceBox) {
    // An unused row has no far device: it opens nothing itself.
    if (row && row->otherInFile && !row->otherDevice.empty()) return FlowDevice{row->otherDevice, row->otherOrdinal};
    return deviceBox;
}

ShownText nothingPatchedText(const PresetIndex& index, const Device& device) {
    // A name of thousands of characters would push the sentence's point out
    // of sight: it is quoted as a sentence quotes a name, with what tells it
    // from others of its name.
    return DanteWindowModel::deviceSentence(index, device) +
           " neither subscribes to anything nor feeds anything in this save.";
}

}  // namespace rigmere::FlowSheetRules
