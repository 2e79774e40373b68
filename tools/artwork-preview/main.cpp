/*
 * Renders artwork off screen for inspection by eye. main walks a table of named render functions,
 * calls each with a pixel ratio of 1 and then 2, and hands the image to savePng, once as drawn and
 * once enlarged. The sheets and the side bar mock-up paint in logical coordinates on images whose
 * ratio is set before painting, so one layout serves both scales. Rendering starts only after the
 * application object exists, because QPixmap needs it.
 */
#include "shell/Artwork.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>
#include <functional>

// artwork-preview <folder>: writes each piece of artwork and a mock-up of the side
// bar at 1x and 2x, plus nearest-neighbour enlargements for checking pixels.

namespace
{

constexpr int SideBarWidth = 156;
constexpr int SideBarHeight = 330;

bool savePng(const QImage &img, const QString &path)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed run leaves
    // an earlier image intact. The conditions run in order, and the first failure skips the rest.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !img.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "artwork-preview: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage onBlack(const QPixmap &pm)
{
    // pm.size() counts device pixels, so with the same ratio set on the image the pixmap is copied
    // one to one. RGB32 has no alpha, and transparent parts come out black.
    QImage img(pm.size(), QImage::Format_RGB32);
    img.setDevicePixelRatio(pm.devicePixelRatio());
    img.fill(Qt::black);
    QPainter p(&img);
    p.drawPixmap(0, 0, pm);
    return img;
}

QImage enlarged(const QImage &img, int factor)
{
    // FastTransformation repeats pixels without blending, so edges stay sharp enough to count.
    return img.scaled(img.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QFont formFont(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // A pixel size keeps the text independent of the screen's DPI; the painter scales it with the
    // image ratio.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QImage iconSheet(qreal dpr)
{
    // Each kind takes a 40-pixel cell after a margin of 8: kind 1 has its large icon at x 48. The
    // small one sits 8 further right, (32 - 16) / 2, to be centred above it.
    const int w = 8 + Artwork::KindCount * 40;
    QImage img(QSize(w, 56) * dpr, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(QColor(0x00, 0x00, 0x00));
    QPainter p(&img);
    for (int k = 0; k < Artwork::KindCount; ++k) {
        p.drawPixmap(QPointF(8 + k * 40 + 8, 4), Artwork::kindPixmap(k, 16, dpr));
        p.drawPixmap(QPointF(8 + k * 40, 22), Artwork::kindPixmap(k, 32, dpr));
    }
    return img;
}

QImage filterSheet(qreal dpr)
{
    // The 4 must match the number of kinds in the loop below, or glyphs are cut off or a cell
    // stays empty.
    QImage img(QSize(4 * 20, 20) * dpr, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::black);
    QPainter p(&img);
    int x = 0;
    for (const int kind : {1, 2, 3, 5}) {
        p.drawPixmap(QPointF(x + 4, 4), Artwork::filterGlyph(kind, dpr));
        x += 20;
    }
    return img;
}

enum class Mock { Plain, HoverBack, HotSpots };

// The side bar as the window lays it out: a one-pixel lowered bevel, then the
// caption strip, the tool strip, the file list and the filter strip.
QImage sideBar(qreal dpr, Mock mode)
{
    QImage img(QSize(SideBarWidth, SideBarHeight) * dpr, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::black);
    QPainter p(&img);
    p.fillRect(QRect(0, 0, SideBarWidth, 1), QColor(0x30, 0x30, 0x30));
    p.fillRect(QRect(0, 0, 1, SideBarHeight), QColor(0x30, 0x30, 0x30));
    p.fillRect(QRect(0, SideBarHeight - 1, SideBarWidth, 1), QColor(0x60, 0x60, 0x60));
    p.fillRect(QRect(SideBarWidth - 1, 0, 1, SideBarHeight), QColor(0x60, 0x60, 0x60));

    const QPoint caption(1, 1);
    const QPoint tool(1, 15);
    // Leaves one pixel for the bevel and 20 for the strip: 330 - 1 - 20 = 309.
    const int filterTop = SideBarHeight - 1 - 20;
    const QPoint filter(1, filterTop);

    p.drawPixmap(caption, Artwork::captionStrip(dpr));
    p.drawPixmap(tool, Artwork::toolStrip(dpr));
    if (mode == Mock::HoverBack) {
        p.drawPixmap(tool + Artwork::BackHighlightPos, Artwork::backHighlight(dpr));
        p.setFont(formFont(11));
        p.setPen(QColor(0xc0, 0xc0, 0xc0));
        p.drawText(QRect(tool + QPoint(12, 2), QSize(129, 13)), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Back"));
    } else {
        // Blacks out this part of the tool strip first, so the file name does not mix with artwork
        // beneath it.
        p.fillRect(QRect(tool + QPoint(10, 0), QSize(131, 17)), Qt::black);
        p.setFont(formFont(11));
        p.setPen(QColor(0x00, 0xff, 0x00));
        p.drawText(QRect(tool + QPoint(11, 0), QSize(130, 17)), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("harbour-at-dusk.jpg"));
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setFont(formFont(8));
    p.drawText(QRect(tool + QPoint(0, 60), QSize(13, 11)), Qt::AlignCenter, QStringLiteral("H"));
    p.setFont(formFont(11));
    p.drawText(QRect(tool + QPoint(100, 34), QSize(37, 15)), Qt::AlignCenter, QStringLiteral("14:05"));

    const struct {
        int kind;
        const char *name;
    } entries[] = {{0, "Archive"},   {0, "Pictures"},   {0, "holiday"},   {2, "harbour-at-dusk.jpg"},
                   {2, "map.bmp"},   {3, "index.html"}, {1, "notes.txt"}, {1, "README"},
                   {5, "setup.exe"}, {2, "zebra.gif"}};
    p.setFont(formFont(13));
    p.setPen(Qt::white);
    // The list starts at 91, and ten rows of 18 end at 271, clear of the filter strip at 309. More
    // than twelve entries would run into it.
    int y = 15 + 74 + 2;
    for (const auto &e : entries) {
        p.drawPixmap(QPointF(3, y), Artwork::kindPixmap(e.kind, 16, dpr));
        p.drawText(QRect(22, y, 130, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(e.name));
        y += 18;
    }

    p.drawPixmap(filter, Artwork::filterStrip(dpr));
    p.setFont(formFont(11));
    p.drawText(QRect(filter + QPoint(24, 0), QSize(20, 20)), Qt::AlignCenter, QStringLiteral("All"));
    int x = 44;
    for (const int kind : {1, 2, 3, 5}) {
        const int off = (20 - Artwork::FilterGlyphSize) / 2;
        p.drawPixmap(filter + QPoint(x + off, off), Artwork::filterGlyph(kind, dpr));
        x += 20;
    }
    p.drawPixmap(filter + QPoint(133, 0), Artwork::resizeGrip(dpr));

    if (mode == Mock::HotSpots) {
        // Drawn last so that the outlines lie over the artwork. A pen of width 0 is one device
        // pixel wide at either scale, and the inset of 0.25 is half a device pixel at 2x, which
        // keeps the line inside its rectangle.
        p.setPen(QPen(QColor(255, 0, 255, 200), 0));
        p.setBrush(Qt::NoBrush);
        for (const auto &s : Artwork::captionHotSpots())
            p.drawRect(QRectF(s.rect.translated(caption)).adjusted(0.25, 0.25, -0.25, -0.25));
        for (const auto &s : Artwork::toolHotSpots())
            p.drawRect(QRectF(s.rect.translated(tool)).adjusted(0.25, 0.25, -0.25, -0.25));
    }
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the application object is created, which reads it to load the platform
    // plugin. A value from the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication is built because its constructor removes the Qt options it
    // knows from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork-preview <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself with any missing parents, and also succeeds when it already
    // exists.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "artwork-preview: cannot create %s\n", argv[1]);
        return 1;
    }

    const std::pair<const char *, std::function<QImage(qreal)>> pieces[] = {
        {"caption-strip", [](qreal d) { return onBlack(Artwork::captionStrip(d)); }},
        {"tool-strip", [](qreal d) { return onBlack(Artwork::toolStrip(d)); }},
        {"back-highlight", [](qreal d) { return onBlack(Artwork::backHighlight(d)); }},
        {"forward-highlight", [](qreal d) { return onBlack(Artwork::forwardHighlight(d)); }},
        {"filter-strip", [](qreal d) { return onBlack(Artwork::filterStrip(d)); }},
        {"resize-grip", [](qreal d) { return onBlack(Artwork::resizeGrip(d)); }},
        {"about-stroke", [](qreal d) { return onBlack(Artwork::aboutStroke(d)); }},
        {"kind-icons", iconSheet},
        {"filter-glyphs", filterSheet},
        {"sidebar", [](qreal d) { return sideBar(d, Mock::Plain); }},
        {"sidebar-hover-back", [](qreal d) { return sideBar(d, Mock::HoverBack); }},
        {"sidebar-hotspots", [](qreal d) { return sideBar(d, Mock::HotSpots); }},
    };

    bool ok = true;
    for (const auto &[name, render] : pieces) {
        for (const int scale : {1, 2}) {
            const QImage img = render(scale);
            const QString base = out.filePath(QStringLiteral("%1@%2x").arg(QLatin1String(name)).arg(scale));
            ok &= savePng(img, base + QStringLiteral(".png"));
            // Enlarged to the same 4x screen size, so 1x and 2x compare side by side.
            ok &= savePng(enlarged(img, 4 / scale), base + QStringLiteral("-zoom.png"));
        }
    }
    return ok ? 0 : 1;
}
