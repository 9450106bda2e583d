#pragma once
#include <cstdint>
#include <string>

#include "util/ByteSize.h"

#include "util/UserError.h"

namespace rigmere {

// Why a Portolan file could not be read, with the sentence shown to the user.
class NetworkError : public UserError {
public:
    enum class Kind { notPortolan, noSections, badJson, tooLarge };

    NetworkError(Kind kind, const std::string& sentence) : UserError(sentence), kind_(kind) {}
    Kind kind() const { return kind_; }

    // "<file> is not a Portolan system file or report."
    static NetworkError notPortolan(const std::string& fileName) {
        return {Kind::notPortolan, fileName + " is not a Portolan system file or report."};
    }
    static NetworkError noSections() {
        return {Kind::noSections, "This is not a Portolan report \u2014 no sections found."};
    }
    static NetworkError badJson(const std::string& fileName, const std::string& reason) {
        return {Kind::badJson, "The file \u201C" + fileName + "\u201D couldn\u2019t be read because it isn\u2019t valid JSON (" +
                                   reason + ")."};
    }

    // "<file> is too large for a Portolan system file or report (more than 64 MiB)."
    static NetworkError tooLarge(const std::string& fileName, int64_t limit) {
        return {Kind::tooLarge, fileName + " is too large for a Portolan system file or report (more than " +
                                    byteSizeText(limit) + ")."};
    }

private:
    Kind kind_;
};

}  // namespace rigmere
