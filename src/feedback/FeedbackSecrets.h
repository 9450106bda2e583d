#pragma once
#include <optional>
#include <string>

namespace rigmere::FeedbackSecrets {

// Secrets of the feedback client (the reporter token), each under a key.
// They live in the desktop keyring when the session has one, and in this
// process's memory otherwise (or once the keyring failed or kept us waiting),
// for as long as the process runs. Never in a file, never in a log.

std::optional<std::string> read(const std::string& key);
void write(const std::string& key, const std::string& secret);
void erase(const std::string& key);

// Whether the keyring is still in use in this process.
bool keyringInUse();

}  // namespace rigmere::FeedbackSecrets
