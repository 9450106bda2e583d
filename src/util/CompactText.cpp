/*
 * Keeps a string pointer and an ownership mark in one integer, with zero for empty text. str masks
 * the mark off before following the pointer, and release deletes only marked strings. The low bit
 * is free for this because a std::string is aligned to more than one byte.
 */
#include "util/CompactText.h"

#include <ostream>

namespace rigmere {

namespace {

const std::string& emptyText() {
    static const std::string text;
    return text;
}

// Never destroyed, so a text kept in a static object stays valid to the end.
const std::string& audio() {
    static const std::string* text = new std::string("audio");
    return *text;
}

}  // namespace

const std::string& CompactText::str() const {
    if (bits_ == 0) return emptyText();
    return *reinterpret_cast<const std::string*>(bits_ & ~owned);
}

// Overwrites bits_ without releasing what it held, so it is for objects under construction.
void CompactText::assign(std::string_view text) {
    if (text.empty()) bits_ = 0;
    else if (text == audio()) bits_ = reinterpret_cast<uintptr_t>(&audio());
    else bits_ = reinterpret_cast<uintptr_t>(new std::string(text)) | owned;
}

void CompactText::release() {
    if (bits_ & owned) delete reinterpret_cast<std::string*>(bits_ & ~owned);
    bits_ = 0;
}

std::ostream& operator<<(std::ostream& out, const CompactText& text) { return out << text.str(); }

}  // namespace rigmere
