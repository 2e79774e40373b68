#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// What a surface with clickable zones tells a screen reader: its own name and its
// zones, which are exposed as its accessible children.
class ZoneSource {
public:
    struct Zone {
        QRect onSurface; // where it is shown, in surface pixels
        QString name;    // its text
        bool command = false; // it does something when pressed
        bool focused = false; // the keyboard's focused zone
    };
    virtual ~ZoneSource();
    virtual QString surfaceName() const = 0;
    virtual QList<Zone> accessibleZones() const = 0;
    // What a click on the zone does.
    virtual void pressZone(int index) = 0;
};

// The window's controls for screen readers: roles for the controls Qt cannot
// tell the role of (hot-spot labels, the picture surface and its zones), names
// from the documented hints or captions, and focus announcements for focus
// that moves without a widget taking it (strip items, zones).
namespace Accessibility
{

// Installs the interfaces for hot spots and the picture surface; once per program.
void install();

// The zones of `surface` come from source (nullptr: none), for as long as both live.
void setZoneSource(QWidget *surface, ZoneSource *source);

// Every button under window that has no accessible name takes its hint, or its
// caption when it has no hint; its hint is also its description.
void nameControls(QWidget *window);

// Tells screen readers that the focus is now on widget, or on its accessible
// child `child` when that is not negative.
void announceFocus(QWidget *widget, int child = -1);

// Tells screen readers that widget's children changed (a map came or went).
void announceChildren(QWidget *widget);

} // namespace Accessibility
