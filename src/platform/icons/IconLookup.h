#pragma once

#include <QImage>
#include <QString>

// The icon the desktop shows for a file, as map icon zones draw it.
class IconLookup
{
public:
    virtual ~IconLookup() = default;

    // 32 x 32, Format_ARGB32_Premultiplied; null for a path that does not exist.
    virtual QImage associatedIcon(const QString &path) const = 0;
};
