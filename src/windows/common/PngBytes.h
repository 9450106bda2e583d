#pragma once
#include <QByteArray>
#include <QImage>
#include <optional>

namespace rigmere {

// A picture encoded as a PNG in memory, so the file is written by the same
// write as every other and a failure can leave no part of it; none when
// the picture cannot be encoded.
std::optional<QByteArray> pngBytes(const QImage& image);

}  // namespace rigmere
