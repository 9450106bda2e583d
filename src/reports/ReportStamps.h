#pragma once
#include <string>

// What every report puts in its running footer beside the file name.
namespace rigmere::Reports {

// The application's short version, "dev" when the build carries none.
std::string appVersion();
// The current time in the medium date and short time style.
std::string generatedNow();

}  // namespace rigmere::Reports
