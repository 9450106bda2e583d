/*
 * Gives a device a title that stays apart from its namesakes by adding its model and its place as
 * they are needed. The functions that take an index ask it how often a name occurs and let
 * placeAmongLike count the twins, so each call stands on its own. allTitles has no index, so it
 * counts names and models itself and then builds the titles in a second walk. Both ways group
 * devices by the raw result of modelOf; only the text put on show goes through a label or name
 * step.
 */
#include "preset/DeviceTitle.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <type_traits>

#include "preset/PresetIndex.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/TextHash.h"

namespace rigmere::DeviceTitle {

namespace {

// The model that tells two devices of one name apart: the model name, else
// the maker's.
std::string modelOf(const Device& device) {
    return device.modelName.empty() ? device.makerAndModel() : device.modelName;
}

// The same through the label step.
std::string shownModelOf(const Device& device) {
    return device.modelName.empty() ? device.shownMakerAndModel() : text::shownFileText(device.modelName);
}

}  // namespace

// Joins the stored texts as they are, with no label step, unlike shown. A count of 0 or 1 ends it
// early, so a unique name never gains a model.
std::string of(const PresetIndex& index, const Device& device) {
    if (index.countNamed(device.name) < 2) return device.name;
    return composed(device.name, modelOf(device), placeAmongLike(index, device));
}

std::string shown(const PresetIndex& index, const Device& device) { return shownText(index, device).text(); }

ShownText shownText(const PresetIndex& index, const Device& device) {
    ShownText title = ShownText::name(device.name);
    if (index.countNamed(device.name) < 2) return title;
    // The model that tells them apart is one name (the model's, else the
    // maker's), so it takes the step whole.
    if (const std::string model = modelOf(device); !model.empty()) title += " \u00B7 " + ShownText::name(model);
    // The place is our own wording ("1 of 2") and goes in through worded, while name and model
    // come from the file and go through name.
    if (const std::string place = placeAmongLike(index, device); !place.empty())
        title += " \u00B7 " + ShownText::worded(place);
    return title;
}

std::string shown(const PresetIndex& index, const LiveDevice& record) {
    const Device* device = index.deviceOf(record);
    return device ? shown(index, *device) : text::shownFileText(record.name);
}

std::vector<std::string> allShown(const std::vector<Device>& devices) {
    std::vector<std::string> titles;
    titles.reserve(devices.size());
    for (const TwinTitle& title : allTitles(devices)) titles.push_back(title.text.text());
    return titles;
}

// Three devices called Amp with models X, X and Y become "Amp · X · 1 of 2", "Amp · X · 2 of 2"
// and "Amp · Y". The result has one title per device in the order given, so a caller can look
// titles up by position.
std::vector<TwinTitle> allTitles(const std::vector<Device>& devices) {
    TextMap<size_t> named;
    TextMap<TextMap<size_t>> like;  // by name, then model
    // This count must be complete before the first title is made, since even the first twin has to
    // know the total after "of".
    for (const Device& device : devices) {
        ++named[device.name];
        ++like[device.name][modelOf(device)];
    }
    std::vector<TwinTitle> titles;
    titles.reserve(devices.size());
    TextMap<TextMap<size_t>> seen;
    for (const Device& device : devices) {
        TwinTitle title{ShownText::name(device.name)};
        if (named[device.name] >= 2) {
            // The model through the name step, as shownModelOf words it.
            const ShownText model = ShownText::name(device.modelName.empty() ? device.manufacturerName : device.modelName);
            if (!model.empty()) title.text += " \u00B7 " + model;
            // Grouping uses the raw model rather than the shown one, so two models that differ
            // only in what the name step changes are still counted apart, as in placeAmongLike.
            const std::string kind = modelOf(device);
            const size_t count = like[device.name][kind];
            // Raised before it is read, so the first of a kind gets 1, not 0.
            const size_t at = ++seen[device.name][kind];
            if (count >= 2) {
                title.text += " \u00B7 " + TwinTitle::place(at, count);
                title.placed = true;
            }
        }
        titles.push_back(std::move(title));
    }
    return titles;
}

std::string shownOfName(const PresetIndex& index, std::string_view name) {
    const Device* device = index.device(name);
    return device ? shown(index, *device) : text::shownFileText(name);
}

// Either part may be empty. Two namesakes without any model text give just "1 of 2", and namesakes
// with different models give just the model.
std::string telling(const PresetIndex& index, const Device& device) {
    if (index.countNamed(device.name) < 2) return {};
    const std::string place = placeAmongLike(index, device);
    const std::string model = shownModelOf(device);
    if (model.empty()) return place;
    return place.empty() ? model : model + " \u00B7 " + place;
}

// The order of the two pointers is the order in the text. An empty fact takes its separator with
// it, so no title ends in a loose dot.
std::string composed(const std::string& name, const std::string& model, const std::string& place) {
    std::string text = name;
    for (const std::string* fact : {&model, &place})
        if (!fact->empty()) text += " \u00B7 " + *fact;
    return text;
}

// Unlike telling, this shows maker and model even for a unique name; only the place depends on
// there being twins.
std::string makerAndPlace(const PresetIndex& index, const Device& device) {
    std::string text = device.shownMakerAndModel();
    if (const std::string place = placeAmongLike(index, device); !place.empty())
        text += (text.empty() ? "" : " \u00B7 ") + place;
    return text;
}

// Walks the namesakes in the index and counts those that share the model, noting how many came
// before the device asked about. It compares positions, not contents, because twins may be alike
// in every field.
std::string placeAmongLike(const PresetIndex& index, const Device& device) {
    if (index.countNamed(device.name) < 2) return {};
    const std::optional<size_t> place = index.placeOf(device);
    const std::string model = modelOf(device);
    // The sorted list keeps the devices of one name together, in file order.
    const auto& devices = index.devices();
    auto [it, end] = std::equal_range(devices.begin(), devices.end(), std::string_view(device.name),
                                      [](const auto& a, const auto& b) {
                                          // equal_range calls the comparison both as (device,
                                          // name) and as (name, device), so the type of the first
                                          // argument decides which side holds the Device.
                                          if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Device>)
                                              return naturalLess(a.name, b);
                                          else return naturalLess(a, b.name);
                                      });
    size_t like = 0, at = 0;
    for (; it != end; ++it) {
        const Device& other = *it;
        // The range holds the names that naturalLess ranks as equal, which need not be the same
        // text, so the exact name is compared again along with the model.
        if (other.name != device.name || modelOf(other) != model) continue;
        // Read before like is raised, so at is the number of twins ahead of this device. If no
        // position matches, it stays 0 and the device reads as the first.
        if (index.placeOf(other) == place) at = like;
        ++like;
    }
    // With like at 3 and at at 1 the text is "2 of 3". A single match needs no place and gives an
    // empty text.
    return like < 2 ? std::string() : std::to_string(at + 1) + " of " + std::to_string(like);
}

}  // namespace rigmere::DeviceTitle
