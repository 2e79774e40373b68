#pragma once

#include "platform/Platform.h"

#include <QString>

// Making a picture file the wallpaper of the desktop the program runs on, through
// that desktop's own setting: GSettings for the GNOME family, Cinnamon and MATE,
// plasmashell's scripting over D-Bus for KDE Plasma, xfconf for Xfce. Every
// program is started with an argument list, never through a command shell.
namespace DesktopWallpaper
{

enum class Desktop { Gnome, Cinnamon, Mate, Plasma, Xfce, Unknown };

// The desktop named by XDG_CURRENT_DESKTOP (a colon-separated list, the first
// known name wins), or failing that by DESKTOP_SESSION.
Desktop desktopFrom(const QString &currentDesktop, const QString &desktopSession);

// A string as GVariant text (what "gsettings set" parses): single-quoted, with
// backslashes, quotes and control characters escaped.
QString gvariantString(const QString &s);

// The plasmashell script that sets every desktop's picture to fileUrl with the
// style's fill mode. The URL is one JavaScript string literal whatever it holds.
QString plasmaScript(const QString &fileUrl, Platform::WallpaperStyle style);

// Sets the desktop's wallpaper to the file at path. Throws GlimError naming the
// program or setting that failed, or, for a desktop that is none of the known
// ones, what was looked at and which desktops are known.
void apply(const QString &path, Platform::WallpaperStyle style, const QString &currentDesktop,
           const QString &desktopSession);

} // namespace DesktopWallpaper
