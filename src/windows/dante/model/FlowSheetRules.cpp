#include "windows/dante/model/FlowSheetRules.h"

#include "util/QuotedText.h"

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

std::string nothingPatchedText(const std::string& deviceName) {
    // A name of thousands of characters would push the sentence's point out of sight.
    return text::isolated(text::quotedFileText(deviceName)) +
           " neither subscribes to anything nor feeds anything in this save.";
}

}  // namespace rigmere::FlowSheetRules
