// The window side of picture maps: loading a picture's map onto the surface,
// rendering it, offering to save it, saving and deleting it.
#include "core/GlimError.h"
#include "core/WinColor.h"
#include "maps/HimFile.h"
#include "maps/MapRenderer.h"
#include "picture/surface/PictureSurface.h"
#include "platform/Platform.h"
#include "shell/Dialogs.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"

#include <QFile>

void TForm1::setDisplayColour(uint32_t colour)
{
    m_displayColour = colour;
    Panel_main->setColor(WinColor::toQColor(colour));
}

void TForm1::LoadHim(const QString &folder)
{
    st.map_changed = false;
    st.him_file = himPathFor(folder + st.cur_file);
    st.him_list.clear();
    m_himEncoding = HimEncoding{};
    const std::optional<HimText> map = HimFile::load(st.him_file, codePages().ansi);
    if (map && map->damage) {
        // Never drawn from a damaged file: the picture is shown without zones, and the
        // user hears about each damaged file once per run.
        if (!m_reportedDamage.contains(st.him_file)) {
            m_reportedDamage.insert(st.him_file);
            m_dialogs.showMessage(HimFile::damageMessage(st.him_file, *map->damage));
        }
    } else if (map) {
        st.him_list = map->lines;
        m_himEncoding = map->encoding;
        setDisplayColour(HimFormat::backgroundColour(st.him_list).value_or(st.main_bgcolor));
        RenderMap();
        return;
    }
    setDisplayColour(st.main_bgcolor);
    Image1->setPicture(Image_buf->picture());
    const MapRenderer::SurfaceGeometry g =
        MapRenderer::centredSurface(Image1->size(), Panel_main->size());
    Image1->move(g.left, g.top);
    Image1->show();
}

void TForm1::RenderMap()
{
    const Picture &source = Image_buf->picture();
    const QImage base = source.toImage();
    const MapRenderer::RenderedMap rendered = MapRenderer::RenderMap(base, st.him_list, size(), m_platform);
    // A map that paints nothing leaves the picture as it was loaded: a metafile
    // stays vectors. Painted zones go into a bitmap of the picture's natural size.
    const bool painted = rendered.image.cacheKey() != base.cacheKey();
    Image1->setPicture(painted ? Picture::bitmap(rendered.image) : source);
    if (rendered.surface) {
        const MapRenderer::SurfaceGeometry &g = *rendered.surface;
        Image1->setGeometry(g.left, Image1->y(), Image1->width(), Image1->height());
        Image1->setGeometry(Image1->x(), g.top, Image1->width(), Image1->height());
        Image1->resize(g.width, Image1->height());
        Image1->resize(Image1->width(), g.height);
    }
    Image1->show();
}

void TForm1::RedrawMap()
{
    const QRect keep = Image1->geometry();
    RenderMap();
    Image1->setGeometry(keep);
}

void TForm1::saveHim()
{
    // Lines 0-5 take the current place, size and colour; everything else is kept.
    QStringList lines = HimFormat::withSaveHeader(st.him_list, Image1->geometry(), m_displayColour);
    m_himEncoding = HimFile::save(st.him_file, lines, m_himEncoding, m_platform);
    st.him_list = std::move(lines);
}

void TForm1::AskSaveHim()
{
    if (st.map_changed &&
        m_dialogs.ask(QStringLiteral("Save the HIM-file for this picture?"), QString(), Dialogs::Buttons::YesNo) ==
            Dialogs::Answer::Yes)
        saveHim(); // a failed write leaves map_changed set and ends the caller
    st.map_changed = false;
}

void TForm1::but_savezoneClick()
{
    saveHim();
    st.map_changed = false;
}

void TForm1::but_delzoneClick()
{
    if (!HimFile::exists(st.him_file))
        return;
    if (m_dialogs.ask(QStringLiteral("Delete the HIM-file for this picture?"), QString(), Dialogs::Buttons::YesNo) !=
        Dialogs::Answer::Yes)
        return;
    QFile file(st.him_file);
    if (!file.remove())
        throw GlimError(QStringLiteral("Cannot delete the HIM-file %1: %2").arg(st.him_file, file.errorString()));
    ShowFile();
}
