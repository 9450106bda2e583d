#pragma once
// The faults the names sweeps find: each place that shows a hostile name
// raw, once however many rows or pictures repeat it, with a readable sample.
#include <QString>
#include <cstdio>
#include <map>
#include <string>

#include "../../fixtures/sweep/HostileNames.h"
#include "ShownTexts.h"
#include "sweep/model/ShownTextRules.h"
#include "util/QuotedText.h"
#include "util/Utf8.h"

namespace rigmere::test::names {

// The text around the fault, every character outside printable ASCII written
// as its code, so a report of it is readable in any terminal.
inline std::string excerpt(const QString& text, size_t at = 0) {
    const std::u32string points = text.toStdU32String();
    const size_t from = at > 40 ? at - 40 : 0;
    std::string out = from ? "…" : "";
    for (size_t i = from; i < points.size() && i < from + 100; ++i) {
        const char32_t cp = points[i];
        if (cp >= 0x20 && cp < 0x7F) {
            out += char(cp);
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "<%04X>", unsigned(cp));
            out += code;
        }
    }
    return out + (points.size() > from + 100 ? "…" : "");
}

class Faults {
public:
    // The route that led to what is checked next, named in the report beside
    // the place's sample; a place many routes reach is one place.
    void setRoute(std::string route) { route_ = std::move(route); }

    // A whole text a view holds or a sentence an alert, a panel or a menu shows.
    void text(const std::string& where, const QString& text) {
        if (extracted(where, text)) return;
        if (const auto dropped = ShownTextRules::droppedOverride(text.toStdString(), sweepfixture::backward))
            add(where, ShownTextRules::faultName(dropped->fault), excerpt(text, dropped->at));
    }
    // A text read back from a file that keeps no bidirectional control (what
    // pdftotext reads from a report): only the rules that need none. Whether
    // it broke one.
    bool extracted(const std::string& where, const QString& text) {
        const auto found = ShownTextRules::firstFault(text.toStdString());
        if (found) add(where, ShownTextRules::faultName(found->fault), excerpt(text, found->at));
        return found.has_value();
    }
    // One text item a painter drew.
    void piece(const std::string& where, const PaintedText& piece) {
        if (const auto fault = ShownTextRules::pieceFault(piece.text.toStdString(), piece.rightToLeft, sweepfixture::backward))
            add(where, std::string(ShownTextRules::faultName(*fault)) + (piece.rightToLeft ? " (drawn backwards)" : ""),
                excerpt(piece.text));
    }
    // A name a save panel proposes: it goes to the disk as it stands, so it
    // holds no control character, separator or bidirectional control at all.
    void proposedName(const std::string& where, const QString& name) {
        const std::string text = name.toStdString();
        size_t index = 0;
        for (size_t pos = 0; pos < text.size(); ++index) {
            const char32_t cp = utf8::next(text, pos);
            if (text::isControl(cp) || cp == 0x2028 || cp == 0x2029 || text::isBidiControl(cp))
                return add(where, "proposed file name keeps a control character", excerpt(name, index));
        }
    }
    // A fault of its own kind at a place: a text that runs past its view's
    // edge, one cut with no tip.
    void fault(const std::string& where, const std::string& what) { add(where, what, ""); }

    size_t count() const { return count_; }
    size_t places() const { return places_.size(); }
    std::string report() const {
        std::string out;
        for (const auto& [place, sample] : places_) out += place + "\n      " + sample + "\n";
        return out;
    }

private:
    void add(const std::string& where, const std::string& fault, const std::string& sample) {
        // Rows of one table are one place; another text of a widget class
        // is another place, told by how it begins.
        std::string place = where;
        if (const size_t row = place.find(" row "); row != std::string::npos) {
            const size_t column = place.find(" column ", row);
            place.erase(row, column == std::string::npos ? std::string::npos : column - row);
        } else {
            place += " \"" + sample.substr(0, 12) + "\"";
        }
        place += ": " + fault;
        ++count_;
        places_.try_emplace(place, route_.empty() ? sample : sample + "\n      (" + route_ + ")");
    }

    std::string route_;
    size_t count_ = 0;
    std::map<std::string, std::string> places_;
};

}  // namespace rigmere::test::names
