/*
 * Splits and shortens paths purely as text, without asking the file system. Trailing slashes are
 * trimmed first, so a folder reads the same with or without them.
 */
#include "windows/shell/model/PathText.h"

namespace rigmere::shell::PathText {

namespace {

std::string_view withoutTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

std::string lastComponent(std::string_view path) {
    path = withoutTrailingSlashes(path);
    const size_t slash = path.rfind('/');
    // For the root, the part after the slash would be empty, so "/" is returned whole.
    if (slash == std::string_view::npos || path.size() == 1) return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string folderOf(std::string_view path) {
    path = withoutTrailingSlashes(path);
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string abbreviatingHome(std::string_view path, std::string_view home) {
    home = withoutTrailingSlashes(home);
    if (home.empty() || home == "/") return std::string(path);
    if (path == home) return "~";
    // The slash check keeps a home of /home/u from matching /home/user/x, while /home/u/x becomes
    // ~/x.
    if (path.size() > home.size() && path.starts_with(home) && path[home.size()] == '/')
        return "~" + std::string(path.substr(home.size()));
    return std::string(path);
}

}  // namespace rigmere::shell::PathText
