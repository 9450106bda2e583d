/*
 * Encodes into a growing byte array through a buffer, and counts an empty result as a failure too.
 */
#include "windows/common/PngBytes.h"

#include <QBuffer>

namespace rigmere {

std::optional<QByteArray> pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty()) return std::nullopt;
    return bytes;
}

}  // namespace rigmere
