#pragma once
#include <functional>
#include <optional>
#include <string>

namespace rigmere::FeedbackSecrets {

// Secrets of the feedback client (the reporter token), each under a key.
// They live in the desktop keyring when the session has one, and in this
// process's memory otherwise (or once the keyring failed or kept us waiting),
// for as long as the process runs. Never in a file, never in a log. The
// keyring is only ever asked on a thread of its own: nothing here waits for
// it.

// What this process knows of the key: the keyring's answer once `fetch` has
// had it, or what was written or erased here; nothing before.
std::optional<std::string> read(const std::string& key);
// Whether `read(key)` answers what the keyring holds: true when it does
// already (and `done` is never called). Else asks the keyring, and `done` is
// called from the event loop once `read(key)` answers, also when the keyring
// failed or took too long (and is then given up for the process).
bool fetch(const std::string& key, std::function<void()> done);
// Both take effect in memory at once; the keyring is told without waiting
// for it, and a failure there ends its use for the process.
void write(const std::string& key, const std::string& secret);
void erase(const std::string& key);

// Whether the keyring is still in use in this process.
bool keyringInUse();

// A stand-in for the keyring's reads, for tests: it is given each key asked
// for and an answer to call, now or later, with the secret or nothing. It
// takes the keyring's place, with nothing in memory; empty puts both back.
using KeyringRead =
    std::function<void(const std::string& key, std::function<void(std::optional<std::string>)> answer)>;
void useKeyringRead(KeyringRead read);

}  // namespace rigmere::FeedbackSecrets
