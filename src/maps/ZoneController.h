#pragma once

#include "maps/ZoneHitTest.h"
#include "shell/FormContext.h"

#include <QObject>
#include <QPoint>
#include <QRect>

class QMouseEvent;

// A live map: hit-testing the zone under the pointer on the picture surface and
// running the command of a clicked zone.
class ZoneController : public QObject
{
    Q_OBJECT
public:
    explicit ZoneController(const FormContext &ctx, QObject *parent = nullptr);

    // The pointer moved over the surface; x, y in surface pixels.
    void Image1MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    // A button was released over the surface.
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    // What a pointer coming to rest on the zone at off does (the frame, the hand,
    // the armed command and the status text), for the keyboard's focused zone.
    // False when the record has no place to be shown at.
    bool hoverZone(int off);

    // Runs a zone's command: a built-in word, a program or web address to start,
    // or a document to show in the viewer.
    void runCommand(const QString &command);

    // Set by the surface drag while the surface itself is being dragged: a release
    // that ends a drag never zooms.
    void setSurfaceDragged(bool dragged) { m_surfaceDragged = dragged; }

protected:
    // The surface's tool tip belongs to the zone under the pointer, not to the surface.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void popUpMapMenu(int x, int y);
    // The hit steps for the record at off shown at `shown`; gives the zone's text.
    QString showHit(int off, const QRect &shown);
    void followToolTip(const QString &text, const QRect &zone, QPoint at);

    FormContext m_ctx;
    ZoneHitTest::ZoneTable m_zones;
    bool m_surfaceDragged = false;
    // Where the zone whose text the tool tip carries lies on the surface; null for none.
    QRect m_tipZone;
};
