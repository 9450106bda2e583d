#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "console/ConsoleFile.h"

namespace rigmere::ConsoleDump {

// The canonical JSON of what a console file holds; no final line feed.
std::string json(const ConsoleFile& file);
nlohmann::json session(const DigicoSession& session);
nlohmann::json log(const ConsoleLog& log);
std::string hex(const Bytes& bytes);

}  // namespace rigmere::ConsoleDump
