#pragma once

#include <QImage>
#include <QString>

// The stand-in for the shell's associated icon of a file: the themed icon of the
// file's MIME type at 32 x 32 (the type's own icon name, then its generic icon
// name), the Icon= of a .desktop file, an icon file's own picture, and our own
// icon drawn in code when the theme has none. A path that does not exist has no icon: the result is null
// and draws nothing.
//
// Pixel format given: Format_ARGB32_Premultiplied, 32 x 32.
namespace AssociatedIcon
{

constexpr int iconSize = 32;

QImage forFile(const QString &path);
// The same icon for a screen of that device pixel ratio: iconSize times the ratio in pixels,
// drawn at that size (not scaled up), with the ratio set on the image.
QImage forFile(const QString &path, qreal devicePixelRatio);
// Drawn s x s pixels.
QImage forFileAt(const QString &path, int s);

// Our own fallback: a sheet of paper with a folded corner.
QImage fallbackIcon();
QImage fallbackIcon(int s);

// QIcon::fromTheme finds nothing until a theme is named, and under some
// platforms (offscreen) Qt knows no theme search paths; QMimeDatabase needs
// XDG_DATA_DIRS. Sets what is missing, once; called by forFile and by
// LinuxPlatform's constructor, which main() runs before anything else reads the
// MIME database.
void ensureIconEnvironment();

} // namespace AssociatedIcon
