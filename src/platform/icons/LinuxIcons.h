#pragma once

#include "platform/icons/AssociatedIcon.h"
#include "platform/icons/IconLookup.h"

// The icons of the installed theme (AssociatedIcon). What LinuxPlatform looks icons up
// with; tests that mean to draw the real theme's icons use it directly.
class LinuxIcons final : public IconLookup
{
public:
    QImage associatedIcon(const QString &path) const override { return AssociatedIcon::forFile(path); }
    QImage associatedIconAt(const QString &path, qreal devicePixelRatio) const override
    {
        return AssociatedIcon::forFile(path, devicePixelRatio);
    }
};
