#pragma once

#include "shell/Accessibility.h"
#include "shell/FormContext.h"

#include <QObject>
#include <QRect>

#include <optional>

class MapEditorController;
class QKeyEvent;
class ZoneController;
class ZoneFocusFrame;

// The keyboard on a picture map. With the picture surface focused, Tab and
// Shift+Tab walk a visible focus frame through the zones in reading order and
// show each zone's text as hovering does; Enter or Space is a click on the
// zone; Esc clears the frame; the Menu key opens the map menu. With the map
// editor on, the arrows move the focused zone by one display pixel (Shift: ten)
// and Shift+Ctrl+arrows resize it, writing the record as a drag does. The zones
// are also the surface's accessible children.
class ZoneFocus : public QObject, public ZoneSource {
    Q_OBJECT
public:
    ZoneFocus(const FormContext &ctx, ZoneController &zones, MapEditorController &editor, QObject *parent = nullptr);
    ~ZoneFocus() override;

    // The first line of the focused zone's record, if a zone has the focus.
    std::optional<int> focusedZone() const;
    QWidget *frame() const;

    // ZoneSource
    QString surfaceName() const override;
    QList<Zone> accessibleZones() const override;
    void pressZone(int index) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool wantsKey(const QKeyEvent *e) const;
    bool keyPress(QKeyEvent *e);
    bool step(bool forward);
    bool focusZone(int off); // false when the zone is shown nowhere
    void focusLast();
    void clear();
    void runZone(int off);
    void popUpMenu();
    void nudge(QPoint delta, bool resize);
    void placeFrame();
    bool valid() const;
    std::optional<QRect> shownOnSurface(int off) const;

    FormContext m_ctx;
    ZoneController &m_zones;
    MapEditorController &m_editor;
    ZoneFocusFrame *m_frame = nullptr;
    std::optional<int> m_off;
    QString m_map;     // the map file the focused zone belongs to
    QRect m_editFrame; // the zone's frame in display-area pixels while the keys edit it
    // What that frame was written into, so that it is kept only while nothing else has
    // changed the record (a delete, a drag, a dialog) or moved or zoomed the surface.
    QStringList m_editRecord;
    QRect m_editSurface;
    bool editFrameCurrent() const;
};
