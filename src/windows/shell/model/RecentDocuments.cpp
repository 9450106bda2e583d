/*
 * Keeps the recent list by building new lists and leaving the caller's untouched.
 */
#include "windows/shell/model/RecentDocuments.h"

#include <algorithm>

namespace rigmere::shell::RecentDocuments {

std::vector<std::string> noting(std::vector<std::string> list, const std::string& path) {
    // Removing first keeps a reopened path from costing another its place: a full list of 10 drops
    // to 9, then returns to 10.
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    if (list.size() > capacity) list.resize(capacity);
    return list;
}

std::vector<std::string> existing(const std::vector<std::string>& list,
                                  const std::function<bool(const std::string&)>& exists) {
    std::vector<std::string> kept;
    for (const std::string& path : list)
        if (exists(path)) kept.push_back(path);
    return kept;
}

}  // namespace rigmere::shell::RecentDocuments
