/*
 * Recognises setting keys that name a secret, and replaces secret values in text with the mask.
 * Both masking functions walk their matches from left to right and copy the text between them
 * unchanged, with copied marking how far the input has been consumed. They work independently of
 * each other and of the key test.
 */
#include "intercom/IntercomSecrets.h"

#include <array>
#include <cctype>
#include <vector>

#include "util/Regex.h"
#include "util/Text.h"

namespace rigmere::IntercomSecrets {
namespace {

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "PINCode2" gives "pin", "code" and "2".
std::vector<std::string> camelWords(std::string_view key) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(text::asciiLower(word));
        word.clear();
    };
    for (size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        // Bytes outside ASCII letters and digits end a word and are dropped, including those of
        // accented letters in UTF-8.
        if (!isLower(c) && !isUpper(c) && !isDigit(c)) {
            flush();
            continue;
        }
        if (!word.empty()) {
            char prev = word.back();
            bool lowerToUpper = (isLower(prev) || isDigit(prev)) && isUpper(c);
            // "PINCode": the capital that starts a lower-case run opens a word.
            bool acronymEnd = isUpper(prev) && isUpper(c) && i + 1 < key.size() && isLower(key[i + 1]);
            // Splits "pin2" so that "pin" stands as a word of its own.
            bool digitBoundary = isDigit(prev) != isDigit(c);
            if (lowerToUpper || acronymEnd || digitBoundary) flush();
        }
        word.push_back(c);
    }
    flush();
    return words;
}

}  // namespace

bool isSecretKey(std::string_view key) {
    static const std::array<std::string_view, 5> secretWords{"pin", "password", "passwd", "passcode", "passphrase"};
    for (const std::string& word : camelWords(key))
        for (std::string_view secret : secretWords)
            if (word == secret) return true;
    return false;
}

std::string maskPinChanges(std::string_view text) {
    static const Regex pinChange("pin was changed to \\S+", Regex::caseless);
    std::string out;
    size_t copied = 0;
    for (const Regex::Match& m : pinChange.findAll(text)) {
        // The match ends with the PIN: the run of non-spaces after the last space.
        std::string_view matched = text.substr(m.begin(), m.end() - m.begin());
        size_t pinStart = matched.find_last_of(" \t") + 1;
        // Keeps the wording up to the PIN as it was written. In "PIN was changed to 1234" pinStart
        // is 19, so only "1234" is replaced.
        out.append(text.substr(copied, m.begin() + pinStart - copied));
        out.append(mask);
        copied = m.end();
    }
    out.append(text.substr(copied));
    return out;
}

std::string maskPasswords(std::string_view text) {
    static const Regex password("(password|passwd|passphrase)\\s*[=:]\\s*\\S+", Regex::caseless);
    std::string out;
    size_t copied = 0;
    for (const Regex::Match& m : password.findAll(text)) {
        std::string_view matched = text.substr(m.begin(), m.end() - m.begin());
        // The first separator ends the word, even if the value contains another: "Password=a=b"
        // becomes "Password: " and the mask.
        size_t sep = matched.find_first_of("=:");
        out.append(text.substr(copied, m.begin() - copied));
        out.append(matched.substr(0, sep));
        out.append(": ");
        out.append(mask);
        copied = m.end();
    }
    // The rest after the last match, or the whole text if there was none.
    out.append(text.substr(copied));
    return out;
}

}  // namespace rigmere::IntercomSecrets
