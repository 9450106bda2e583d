/*
 * Pairs three table fonts with their width measurers and finds a measurer by comparing fonts.
 */
#include "windows/dante/TableFaces.h"

#include "windows/common/Faces.h"
#include "windows/common/LatinWidth.h"
#include "windows/dante/ChannelFonts.h"

namespace rigmere {

namespace {

TableFaces::Face faceOf(const QFont& font) { return {font, LatinWidth::of(font)}; }

}  // namespace

TableFaces TableFaces::now() {
    return {faceOf(face(13, Faces::Weight::regular)), faceOf(face(13, Faces::Weight::medium)),
            faceOf(ChannelFonts::channel())};
}

// A font equal to neither the medium nor the channel face gets the body's widths.
const LatinWidth& TableFaces::quickOf(const QFont& font) const {
    if (font == medium.font) return *medium.quick;
    if (font == channel.font) return *channel.quick;
    return *body.quick;
}

}  // namespace rigmere
