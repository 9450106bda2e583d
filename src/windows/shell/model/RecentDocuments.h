#pragma once
#include <functional>
#include <string>
#include <vector>

// The list of documents opened lately, most recent first, as paths.
namespace rigmere::shell::RecentDocuments {

// How many the list keeps.
inline constexpr size_t capacity = 10;

// The list once `path` has opened: it stands first, once, and the oldest
// entries beyond the capacity fall off.
std::vector<std::string> noting(std::vector<std::string> list, const std::string& path);

// The entries for which `exists` holds, in their order. Vanished files stay
// in the stored list (a drive may come back) but are never shown.
std::vector<std::string> existing(const std::vector<std::string>& list,
                                  const std::function<bool(const std::string&)>& exists);

}  // namespace rigmere::shell::RecentDocuments
