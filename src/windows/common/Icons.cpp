#include "windows/common/Icons.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <cmath>

// The resources live in a static library, so nothing would pull them into
// the program unless something asks for them by name.
static void loadIconResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)loaded;
}

namespace rigmere::Icons {

namespace {

QString pathOf(const QString& name) { return QStringLiteral(":/icons/") + name + QStringLiteral(".svg"); }

// Each glyph is parsed once and kept with the application.
QSvgRenderer* renderer(const QString& name) {
    loadIconResources();
    static QHash<QString, QPointer<QSvgRenderer>> renderers;
    if (auto it = renderers.constFind(name); it != renderers.constEnd() && *it) return *it;
    if (!QFile::exists(pathOf(name))) return nullptr;
    auto* made = new QSvgRenderer(pathOf(name), QCoreApplication::instance());
    if (!made->isValid()) {
        delete made;
        return nullptr;
    }
    renderers.insert(name, made);
    return made;
}

// Draws the glyph's shape, then paints the colour through it: the glyphs
// are drawn in "currentColor", which each use fills in with its own tone.
QImage tinted(QSvgRenderer* svg, QSize pixels, const QColor& color) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

class ToneIconEngine final : public QIconEngine {
public:
    ToneIconEngine(QString name, Tone::Choice tone) : name_(std::move(name)), tone_(tone) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QColor color = tone_();
        if (mode == QIcon::Disabled) color = Tone::faded(color, 0.4);
        painter->drawPixmap(rect, Icons::pixmap(name_, std::min(rect.width(), rect.height()), color, ratio));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new ToneIconEngine(name_, tone_); }
    QString key() const override { return QStringLiteral("rigmere-tone"); }

private:
    QString name_;
    Tone::Choice tone_;
};

}  // namespace

bool exists(const QString& name) { return renderer(name) != nullptr; }

QPixmap pixmap(const QString& name, double size, const QColor& color, double devicePixelRatio) {
    QSvgRenderer* svg = renderer(name);
    if (!svg || !(size > 0)) return {};
    const int side = int(std::ceil(size * devicePixelRatio));
    QPixmap result = QPixmap::fromImage(tinted(svg, QSize(side, side), color));
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

QIcon icon(const QString& name, Tone::Choice tone) { return QIcon(new ToneIconEngine(name, tone)); }

QIcon applicationIcon() {
    // Drawn at the usual sizes here rather than left to an icon-engine plugin
    // that a machine may lack.
    QIcon icon;
    QSvgRenderer* svg = renderer(QStringLiteral("rigmere"));
    if (!svg) return icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg->render(&painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace rigmere::Icons
