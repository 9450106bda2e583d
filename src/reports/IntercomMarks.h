#pragma once
#include <string_view>

#include "drawing/Composer.h"
#include "intercom/IntercomIndex.h"

// The small drawing pieces of the intercom roles report, on top of the
// composer. Each measures the same with or without a drawing context, so the
// counting pass breaks pages where the drawing pass does.
namespace rigmere::IntercomMarks {

// The width of one line of text in a style, rounded up to a whole point.
double width(const Composer& c, std::string_view text, const TextStyle& style);

// An outlined stamp at the top right of the content; the cursor stays.
void stamp(Composer& c, std::string_view text);

// A dark full-width band with a white title and a pale note; moves down 18.
void band(Composer& c, std::string_view title, std::string_view note, double keepWith = 44);

// A "•" and a wrapped line of body text; moves down by its height + 3.
// A line taller than a page goes on over the next pages.
void bullet(Composer& c, std::string_view text);

// The key's talk mode at (x, top): plain grey for a latching key, an amber
// tag for any other. Returns the width it takes.
double latchMark(Composer& c, const IntercomKey& key, double x, double top);
// The teal In-Use Tally dot and word after a latch mark `latchWidth` wide.
void tallyMark(Composer& c, double x, double top, double latchWidth);

// Opens a page with the one-line key to the marks just above its content.
void page(Composer& c, const IntercomIndex& index);

}  // namespace rigmere::IntercomMarks
