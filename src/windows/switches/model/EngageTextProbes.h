#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "windows/switches/model/EngageDrawingRecord.h"

// The sheet must hold the ink of every text, and knowing it only once every
// run of a large drawing is parsed would grow the sheet, and refit the view,
// long after the view was drawn. So the drawn texts are measured apart from
// the runs, first: each text, with the start tags of the elements around it,
// goes into small documents of its own. Texts of the same bytes under the
// same enclosing tags differ only by the translations in front of them (a
// site's port labels), so those translations are taken off and each such
// text is measured once: moved by each translation it stood for, its ink is
// theirs. Nothing else a text's ink depends on is left out: the drawing's
// root, its styles and the enclosing tags are the same bytes.
namespace rigmere::EngageTextProbes {

struct Probe {
    std::string id;
    // The least and the most of the translations taken off the texts it
    // stands for.
    double minDx = 0, minDy = 0, maxDx = 0, maxDy = 0;
    bool operator==(const Probe&) const = default;
};

struct Probes {
    std::vector<std::string> documents;
    std::vector<std::vector<Probe>> probes;  // what to measure in each document
};

// The probes of every drawn text, at most `perDocument` to a document, each
// document holding the drawing's root and `shared` (the elements that only
// define which every run holds). None when the texts cannot be measured
// apart as they are drawn: a style or a font defined after a text or
// elsewhere than in `shared` (the probes would be styled otherwise), or two
// texts of one id.
std::optional<Probes> build(const EngageDrawingRecord::Record& record, const std::vector<size_t>& shared,
                            size_t perDocument);

}  // namespace rigmere::EngageTextProbes
