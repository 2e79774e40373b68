/*
 * Puts a file's picture on the clipboard or makes it the wallpaper. Strip buttons and menu actions
 * are connected to small handlers that differ only in where the path comes from: the shared
 * state's shown_path or the file list's menu entry. Both ways meet in copyToClipboard and
 * SetWallpaper, which decode the file anew through decodedImage with a route of their own. A
 * failed decode is thrown as a GlimError before the clipboard or the wallpaper is touched.
 */
#include "picture/PictureToolsController.h"

#include "browser/FileListController.h"
#include "core/GlimError.h"
#include "picture/LoadPicture.h"
#include "shell/Artwork.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QToolButton>

namespace
{

// The picture a command puts elsewhere. A file that cannot be decoded is an error
// here: an empty bitmap on the clipboard or the desktop helps nobody.
QImage decodedImage(const QString &path, PictureRoute route, const IconLookup &icons)
{
    // Two failures are covered: no result at all, and a picture whose size is empty.
    const std::optional<Picture> picture = LoadPicture(path, route, icons);
    if (!picture || picture->isEmpty())
        throw GlimError(QStringLiteral("%1 cannot be decoded as a picture.").arg(path));
    return picture->toImage();
}

} // namespace

// The file list is kept by reference and read at each menu click, so it has to outlive the use of
// these commands.
PictureToolsController::PictureToolsController(const FormContext &ctx, FileListController &fileList,
                                               QObject *parent)
    : QObject(parent), m_ctx(ctx), m_fileList(fileList)
{
    using ControlFactory::stripButton;
    Panel *strip = m_ctx.ui.panelpicture;
    // Beside the slide-show button, and after the colour button, clear of the zoom pop-up.
    b_icopy = stripButton(strip, "b_icopy", QRect(112, 2, 24, 24), QString(), QStringLiteral("Copy to clipboard"));
    b_icopy->setIcon(Artwork::clipboardButtonIcon());
    b_wallpcenter =
        stripButton(strip, "b_wallpcenter", QRect(358, 2, 24, 24), QString(), QStringLiteral("Center wallpaper"));
    b_wallpcenter->setIcon(Artwork::centreWallpaperButtonIcon());
    b_wallptile =
        stripButton(strip, "b_wallptile", QRect(382, 2, 24, 24), QString(), QStringLiteral("Tile wallpaper"));
    b_wallptile->setIcon(Artwork::tileWallpaperButtonIcon());

    // The table copies the button pointers, so it has to come after the three buttons are made;
    // earlier it would hold null.
    const struct {
        QToolButton *button;
        void (PictureToolsController::*handler)();
    } buttons[] = {
        {b_icopy, &PictureToolsController::b_icopyClick},
        {b_wallpcenter, &PictureToolsController::b_wallpcenterClick},
        {b_wallptile, &PictureToolsController::b_wallptileClick},
    };
    for (const auto &b : buttons) {
        connectGuarded(b.button, &QToolButton::clicked, this, m_ctx.dialogs, b.handler);
        // Moves over the button reach the strip, whose handler closes the pop-ups.
        b.button->setMouseTracking(true);
    }

    // These actions are taken from the file list as they are now, so it must have created them
    // before this constructor runs.
    const struct {
        QAction *action;
        void (PictureToolsController::*handler)();
    } commands[] = {
        {fileList.Centerwallpaper1, &PictureToolsController::Centerwallpaper1Click},
        {fileList.Tilewallpaper1, &PictureToolsController::Tilewallpaper1Click},
        {fileList.Copytoclipboard1, &PictureToolsController::Copytoclipboard1Click},
    };
    for (const auto &c : commands)
        connectGuarded(c.action, &QAction::triggered, this, m_ctx.dialogs, c.handler);
}

void PictureToolsController::copyToClipboard(const QString &path)
{
    // Decoding comes first: if it throws, the clipboard keeps what it held.
    const QImage image = decodedImage(path, PictureRoute::Clipboard, m_ctx.platform);
    QGuiApplication::clipboard()->setImage(image);
}

void PictureToolsController::SetWallpaper(const QString &path, Platform::WallpaperStyle style)
{
    const QImage image = decodedImage(path, PictureRoute::Wallpaper, m_ctx.platform);
    // The bitmap file is built in memory. The buffer writes into bmp, which is declared first and
    // so outlives it.
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // 24-bit: every desktop reads it, and the file holds no alpha it could misread.
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        throw GlimError(QStringLiteral("%1 could not be converted to a bitmap for the wallpaper.").arg(path));
    // Reached only with a complete bitmap, as a failed conversion has thrown above.
    m_ctx.platform.setWallpaper(bmp, style);
}

void PictureToolsController::b_icopyClick()
{
    // With no file on show the path is empty and the click does nothing.
    if (!m_ctx.st.shown_path.isEmpty())
        copyToClipboard(m_ctx.st.shown_path);
}

void PictureToolsController::b_wallpcenterClick()
{
    if (!m_ctx.st.shown_path.isEmpty())
        SetWallpaper(m_ctx.st.shown_path, Platform::WallpaperStyle::Centred);
}

void PictureToolsController::b_wallptileClick()
{
    if (!m_ctx.st.shown_path.isEmpty())
        SetWallpaper(m_ctx.st.shown_path, Platform::WallpaperStyle::Tiled);
}

void PictureToolsController::Copytoclipboard1Click()
{
    // Asked for at the click, not when connecting, since the entry changes with each menu. A
    // negative row means there is no entry to act on, and the command does nothing.
    const FileListController::MenuEntry &entry = m_fileList.menuEntry();
    if (entry.row >= 0)
        copyToClipboard(entry.path);
}

void PictureToolsController::Centerwallpaper1Click()
{
    const FileListController::MenuEntry &entry = m_fileList.menuEntry();
    if (entry.row >= 0)
        SetWallpaper(entry.path, Platform::WallpaperStyle::Centred);
}

void PictureToolsController::Tilewallpaper1Click()
{
    const FileListController::MenuEntry &entry = m_fileList.menuEntry();
    if (entry.row >= 0)
        SetWallpaper(entry.path, Platform::WallpaperStyle::Tiled);
}
