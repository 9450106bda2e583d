#pragma once
#include <string>
#include <vector>

// Wording of the links that the topology list and the switch window's links
// page share, so both say a drawn cable's colour the same way.
namespace rigmere::SwitchLinksView {

// A drawn link's cable colours as words ("purple, grey"), in the link's order.
std::string drawn(const std::vector<std::string>& colours);

}  // namespace rigmere::SwitchLinksView
