#pragma once
#include <string>

#include "util/UserError.h"

namespace rigmere {

// The preset reader's refusals of a whole file.
class PresetError : public UserError {
public:
    enum class Case { notXML, notAPreset };

    // `parserDescription` is the XML parser's own account of what it could not read.
    static PresetError notXML(std::string parserDescription) {
        return PresetError(Case::notXML, std::move(parserDescription));
    }
    static PresetError notAPreset() { return PresetError(Case::notAPreset, {}); }

    Case kind() const { return case_; }
    // The parser's description for notXML; empty otherwise.
    const std::string& parserDescription() const { return parserDescription_; }
    std::string errorDescription() const { return what(); }

private:
    PresetError(Case c, std::string parserDescription)
        : UserError(sentence(c, parserDescription)), case_(c), parserDescription_(std::move(parserDescription)) {}

    static std::string sentence(Case c, const std::string& parserDescription) {
        if (c == Case::notXML) return "This file is not readable XML. " + parserDescription;
        return "This XML is not a Dante Controller preset \u2014 there is no <preset> root holding <device> entries.";
    }

    Case case_;
    std::string parserDescription_;
};

}  // namespace rigmere
