/*
 * Builds each mono font once, on the first call, and hands out copies of it from then on.
 */
#include "windows/dante/ChannelFonts.h"

#include "windows/common/Faces.h"

namespace rigmere::ChannelFonts {

QFont channel() {
    static const QFont font = Faces::mono(size, Faces::Weight::regular);
    return font;
}

QFont channelMedium() {
    static const QFont font = Faces::mono(size, Faces::Weight::medium);
    return font;
}

}  // namespace rigmere::ChannelFonts
