#pragma once
#include <QFont>

// The faces of channel names, numbers and labels in the Dante window's
// tables and lists: the mono report face at the size of body text in controls.
namespace rigmere::ChannelFonts {

inline constexpr double size = 13;

QFont channel();
QFont channelMedium();

}  // namespace rigmere::ChannelFonts
