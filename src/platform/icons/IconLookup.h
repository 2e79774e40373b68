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
    // The same icon drawn for a screen of that device pixel ratio: 32 x 32 of the screen's
    // own pixels times the ratio, with the ratio set. Lookups that have one size only give it.
    virtual QImage associatedIconAt(const QString &path, qreal devicePixelRatio) const
    {
        (void)devicePixelRatio;
        return associatedIcon(path);
    }
};
