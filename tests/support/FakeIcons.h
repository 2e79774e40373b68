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
};
