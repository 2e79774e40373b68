#pragma once

#include "picture/metafile/MetafileRecords.h"

#include <QColor>
#include <QPainterPath>
#include <QTransform>
#include <vector>

class QFont;
class QPainter;
class QPen;
class QBrush;

namespace mf
{

// Plays a record list with the state machine of a Windows device context: page
// mapping, world transform, selected objects, clipping and the current path.
// Geometry goes to the reference device space of the recording first (as GDI does
// with paths and clip regions); deviceToPaint then puts that space on the painter.
// Without a painter it only measures the device-space bounds of what it draws.
class MetafilePlayer
{
public:
    MetafilePlayer(const RecordList &list, QPainter *painter, const QTransform &deviceToPaint);
    void play();
    QRectF drawnBounds() const { return m_bounds; }

private:
    struct Dc {
        int mapMode = 1;
        QPointF winOrg, winExt{1, 1}, vpOrg, vpExt{1, 1};
        QTransform world;
        uint32_t pen = 7, brush = 0, font = 13; // BLACK_PEN, WHITE_BRUSH, SYSTEM_FONT
        uint32_t textColor = 0, bkColor = 0xFFFFFF;
        bool bkOpaque = true;
        uint32_t textAlign = 0;
        Qt::FillRule fill = Qt::OddEvenFill;
        int rop2 = 13;
        double miter = 10;
        bool clockwise = false;
        QPointF cur; // logical
        bool clipOn = false;
        QPainterPath clip; // device space
    };

    const RecordList &m_list;
    QPainter *m_painter;
    QTransform m_devToPaint;
    double m_devToPaintScale = 1;
    bool m_rasterOps = false;
    Dc m_dc;
    std::vector<Dc> m_saved;
    std::vector<uint32_t> m_slots;
    QTransform m_l2d;
    bool m_l2dValid = true;
    bool m_l2dDirty = true;
    bool m_clipDirty = false;
    bool m_inPath = false;
    QPainterPath m_path; // device space
    QRectF m_bounds;

    void exec(const Rec &r);
    const QTransform &l2d();
    QPointF dev(const QPointF &p) { return l2d().map(p); }
    QPointF pt(uint32_t i) const { return i < m_list.pts.size() ? m_list.pts[i] : QPointF(); }
    bool pointsOk(uint32_t first, uint32_t count) const
    {
        return first <= m_list.pts.size() && count <= m_list.pts.size() - first;
    }
    const ObjectDef &obj(uint32_t def) const;

    void shape(const QPainterPath &logical, bool fill, bool stroke);
    void openFigure(const QPainterPath &logical, bool continues);
    void fillDevice(const QPainterPath &path, uint32_t brushDef);
    void strokeDevice(const QPainterPath &path);
    void text(const TextRun &t);
    void blit(const Rec &r);
    void fillDeviceColor(const QPainterPath &path, const QColor &c);
    QRectF deviceArea() const;
    QPainterPath withinDevice(const QPainterPath &path) const;

    QPainterPath arcPath(const double *v, int kind);
    QPen makePen(const ObjectDef &d);
    QBrush makeBrush(const ObjectDef &d);
    QFont makeFont(const ObjectDef &d) const;
    bool beginRop2(QColor *color);
    void endRop2();
    void syncClip();
    void combineClip(const QPainterPath &region, uint32_t mode);
    QPainterPath everything() const;
    void note(const QRectF &deviceRect);
};

} // namespace mf
