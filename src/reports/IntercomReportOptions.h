#pragma once

namespace rigmere {

// What the intercom roles report includes. The window's save panel offers
// the three switches; the command line turns them off one by one.
struct IntercomReportOptions {
    bool approvalMark = true;  // "FOR APPROVAL" on the first page
    bool channels = true;      // the channels page at the end
    bool notes = true;         // the notes section and the "Used for" column

    bool operator==(const IntercomReportOptions&) const = default;
};

}  // namespace rigmere
