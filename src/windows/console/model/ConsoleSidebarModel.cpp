/*
 * Builds the sidebar in the constructor alone: a Views section whose rows follow from what the
 * file holds, then a section with a row per device. The index decides on the session's pages, the
 * log on its two, and the engine on its own.
 */
#include "windows/console/model/ConsoleSidebarModel.h"

namespace rigmere {

ConsoleSidebarModel::ConsoleSidebarModel(const ConsoleFile& file, const ConsoleIndex* index) {
    using Case = ConsoleItem::Case;
    Section views{"Views", {}};
    auto add = [&](ShownText title, const char* symbol, Case which) {
        views.rows.push_back({std::move(title), symbol, ConsoleItem::of(which)});
    };
    if (index) {
        add("Overview", "doc.text", Case::overview);
        add("Channels", "slider.vertical.3", Case::channels);
        add("Outputs", "speaker.wave.2", Case::outputs);
        add("I/O", "cable.connector", Case::io);
        // Cues and macros need at least one entry as well; the rows above need only the index.
        if (!index->session().cues.empty()) add("Cues", "list.number", Case::cues);
        if (!index->session().macros.empty()) add("Macros", "square.grid.3x3", Case::macros);
    }
    if (file.log()) {
        add("Log", "list.bullet.rectangle", Case::log);
        add("Session loads", "arrow.down.doc", Case::loads);
    }
    if (file.engine()) add("Engine", "cpu", Case::engine);
    sections.push_back(std::move(views));

    // A session without devices gets no section, so no bare header is left.
    if (index && !index->session().devices.empty()) {
        Section devices{"I/O devices", {}};
        for (const auto& device : index->session().devices)
            devices.rows.push_back({ShownText::name(device.name), "", ConsoleItem::device(device.id())});
        sections.push_back(std::move(devices));
    }
}

}  // namespace rigmere
