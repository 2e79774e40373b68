#include "maps/MapViewController.h"

#include "core/Extension.h"
#include "maps/HimFormat.h"
#include "maps/MapRenderer.h"
#include "picture/ZoomController.h"
#include "picture/surface/PictureSurface.h"
#include "platform/Platform.h"
#include "shell/Dialogs.h"
#include "shell/controls/Controls.h"

MapViewController::MapViewController(const FormContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx) {}

void MapViewController::LoadHim(const QString &folder)
{
    ProgramState &st = m_ctx.st;
    FormRoutines &r = m_ctx.routines;
    st.map_changed = false;
    st.him_file = himPathFor(folder + st.cur_file);
    st.him_list.clear();
    m_himEncoding = HimEncoding{};
    const std::optional<HimText> map = HimFile::load(st.him_file, r.codePages().ansi);
    if (map && map->damage) {
        // Never drawn from a damaged file: the picture is shown without zones, and the
        // user hears about each damaged file once per run.
        if (!m_reportedDamage.contains(st.him_file)) {
            m_reportedDamage.insert(st.him_file);
            m_ctx.dialogs.showMessage(HimFile::damageMessage(st.him_file, *map->damage));
        }
    } else if (map) {
        st.him_list = map->lines;
        m_himEncoding = map->encoding;
        r.setDisplayColour(HimFormat::backgroundColour(st.him_list).value_or(st.main_bgcolor));
        RenderMap();
        return;
    }
    r.setDisplayColour(st.main_bgcolor);
    PictureSurface *surface = m_ctx.ui.Image1;
    surface->setPicture(m_ctx.ui.Image_buf->picture());
    const MapRenderer::SurfaceGeometry g = MapRenderer::centredSurface(surface->size(), m_ctx.ui.Panel_main->size());
    surface->move(g.left, g.top);
    ZoomController::recordPlacement(m_ctx, Zoom::Rule::Centred);
    surface->show();
}

void MapViewController::RenderMap()
{
    PictureSurface *surface = m_ctx.ui.Image1;
    const Picture &source = m_ctx.ui.Image_buf->picture();
    const QImage base = source.toImage();
    const MapRenderer::RenderedMap rendered =
        MapRenderer::RenderMap(base, m_ctx.st.him_list, surface->window()->size(), m_ctx.platform);
    // A map that paints nothing leaves the picture as it was loaded: a metafile
    // stays vectors. Painted zones go into a bitmap of the picture's natural size.
    const bool painted = rendered.image.cacheKey() != base.cacheKey();
    surface->setPicture(painted ? Picture::bitmap(rendered.image) : source);
    // On a screen with more pixels than the picture, icon zones are drawn at its resolution.
    if (const qreal dpr = surface->devicePixelRatioF(); dpr > 1 && !rendered.icons.isEmpty()) {
        QList<PictureSurface::SharpIcon> sharp;
        for (const MapRenderer::IconZone &zone : rendered.icons) {
            const QImage icon = m_ctx.platform.associatedIconAt(zone.path, dpr);
            if (!icon.isNull())
                sharp.append({zone.rect, zone.iconOffset, zone.under, icon});
        }
        surface->setSharpIcons(std::move(sharp));
    }
    if (!rendered.undrawn.isEmpty()) {
        // A zone picture that exists but cannot be decoded leaves a gap: say why.
        const MapRenderer::UndrawnZone &first = rendered.undrawn.first();
        QString text =
            QStringLiteral("Zone picture %1 cannot be drawn: %2").arg(namePart(first.path), first.reason);
        if (rendered.undrawn.size() > 1)
            text += QStringLiteral(" (and %1 more)").arg(rendered.undrawn.size() - 1);
        m_ctx.routines.setStatus(text);
    }
    if (rendered.surface) {
        const MapRenderer::SurfaceGeometry &g = *rendered.surface;
        surface->setGeometry(g.left, surface->y(), surface->width(), surface->height());
        surface->setGeometry(surface->x(), g.top, surface->width(), surface->height());
        surface->resize(g.width, surface->height());
        surface->resize(surface->width(), g.height);
        // A "center" map is centred again when the window changes size; a map's
        // own place and size stay as they are.
        const bool centred = m_ctx.st.him_list.value(HimFormat::Placement) == QStringView(HimFormat::centerWord);
        ZoomController::recordPlacement(m_ctx, centred ? Zoom::Rule::MapCentred : Zoom::Rule::Kept);
    }
    surface->show();
}

void MapViewController::RedrawMap()
{
    PictureSurface *surface = m_ctx.ui.Image1;
    const QRect keep = surface->geometry();
    const Zoom::Shown placed = m_ctx.st.shown_placement;
    RenderMap();
    surface->setGeometry(keep);
    m_ctx.st.shown_placement = placed;
}

void MapViewController::saveHim()
{
    ProgramState &st = m_ctx.st;
    // Lines 0-5 take the current place, size and colour; everything else is kept.
    QStringList lines =
        HimFormat::withSaveHeader(st.him_list, m_ctx.ui.Image1->geometry(), m_ctx.routines.displayColour());
    m_himEncoding = HimFile::save(st.him_file, lines, m_himEncoding, m_ctx.platform);
    st.him_list = std::move(lines);
}

void MapViewController::AskSaveHim()
{
    ProgramState &st = m_ctx.st;
    if (st.map_changed &&
        m_ctx.dialogs.ask(QStringLiteral("Save the HIM-file for this picture?"), QString(),
                          Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes)
        saveHim(); // a failed write leaves map_changed set and ends the caller
    st.map_changed = false;
}
