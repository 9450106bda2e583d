#pragma once
#include <string>
#include <string_view>

// Secrets met in intercom files never reach a model: PINs and passwords in
// log texts, and role settings whose key names one.
namespace rigmere::IntercomSecrets {

// What every masked secret is shown as.
inline constexpr std::string_view mask = "\u2022\u2022\u2022\u2022";

// Whether a setting key names a secret: split into its camel-case words (and
// at anything that is not a letter or digit), one word is pin, password,
// passwd, passcode or passphrase, in any case. "pinout" is one word, not a PIN.
bool isSecretKey(std::string_view key);

// Every "pin was changed to <PIN>" (any case) with the PIN masked.
std::string maskPinChanges(std::string_view text);

// Every "password|passwd|passphrase" followed by "=" or ":" and a value,
// written as the word, ": " and the mask.
std::string maskPasswords(std::string_view text);

}  // namespace rigmere::IntercomSecrets
