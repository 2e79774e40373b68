#pragma once

#include "platform/icons/IconLookup.h"
#include "platform/icons/LinuxIcons.h"

#include <QImage>
#include <QStringList>

// Icons for tests: a solid square of its own for every path it is asked for (recorded in
// order), so that drawing an icon zone depends on no installed theme. Set fromTheme to
// draw the installed theme's icons instead.
class FakeIcons final : public IconLookup
{
public:
    static constexpr QRgb colour = 0xff2080c0;
    bool fromTheme = false;
    mutable QStringList asked;

    QImage associatedIcon(const QString &path) const override
    {
        asked.append(path);
        if (fromTheme)
            return LinuxIcons().associatedIcon(path);
        QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
        icon.fill(colour);
        return icon;
    }

    // At a ratio above 1: the same square with a grid of one-pixel lines of hiColour every
    // other device pixel, which no scaled-up 32 x 32 square can show.
    static constexpr QRgb hiColour = 0xffffffff;
    QImage associatedIconAt(const QString &path, qreal devicePixelRatio) const override
    {
        if (fromTheme)
            return LinuxIcons().associatedIconAt(path, devicePixelRatio);
        if (devicePixelRatio <= 1)
            return associatedIcon(path);
        asked.append(path);
        const int s = qRound(32 * devicePixelRatio);
        QImage icon(s, s, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                icon.setPixel(x, y, x % 2 == 0 ? colour : hiColour);
        icon.setDevicePixelRatio(devicePixelRatio);
        return icon;
    }
};
