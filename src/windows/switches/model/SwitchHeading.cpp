/*
 * Builds the plural on a copy of the noun and formats the number separately, so 0 and negative
 * counts take the plural too.
 */
#include "windows/switches/model/SwitchHeading.h"

#include <string>

namespace rigmere {

ShownText SwitchHeading::count(int64_t n, std::string_view noun) {
    std::string word(noun);
    if (n != 1) {
        if (word.ends_with("ch"))
            word += "es";
        else if (word.ends_with("y"))
            word = word.substr(0, word.size() - 1) + "ies";
        else
            word += "s";
    }
    return ShownText::number(n) + " " + ShownText::worded(word);
}

}  // namespace rigmere
