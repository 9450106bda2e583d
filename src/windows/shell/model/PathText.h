#pragma once
#include <string>
#include <string_view>

// Paths as the windows show them: a name, the folder that holds it, and the
// home folder written "~".
namespace rigmere::shell::PathText {

// The last component, trailing slashes ignored ("/a/b/" gives "b"; "/" stays "/").
std::string lastComponent(std::string_view path);

// The path without its last component ("/a/b.xml" gives "/a"; "b.xml" gives "").
std::string folderOf(std::string_view path);

// `path` with a leading `home` folder written "~"; unchanged when it lies
// elsewhere or `home` is empty or "/".
std::string abbreviatingHome(std::string_view path, std::string_view home);

}  // namespace rigmere::shell::PathText
