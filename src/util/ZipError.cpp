/*
 * Words the refusal of an oversized zip entry for whichever limit it passed.
 */
#include "util/ZipError.h"

#include "util/ByteSize.h"

namespace rigmere {

std::string ZipError::refusal(std::string_view subject, const std::string& entry, int64_t limit, bool wholeArchive) {
    std::string sentence(subject);
    sentence += " is too large to read: ";
    // Here `limit` is shared by the entries together, so `entry` is merely the one that passed it.
    if (wholeArchive) sentence += "with " + entry + " its entries unpack to more than " + byteSizeText(limit) + ".";
    else sentence += entry + " unpacks to more than " + byteSizeText(limit) + ".";
    return sentence;
}

}  // namespace rigmere
