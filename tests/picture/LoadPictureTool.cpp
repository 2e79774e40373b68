// glimmer-loadpicture: runs LoadPicture on one route for a file, prints the
// picture's kind and size (or that it is empty, or that the route gives
// nothing) and, given an output path, writes the picture as PNG.
//
//   glimmer-loadpicture view|mapicon|iconsize|clipboard|wallpaper FILE [OUT.png]

#include "core/GlimError.h"
#include "picture/LoadPicture.h"
#include "platform/icons/AssociatedIcon.h"
#include "platform/icons/LinuxIcons.h"

#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <cstdio>
#include <map>
#include <string>

// The exit status is 0 for a picture, an empty picture or nothing, 1 for a GlimError or a failed
// write, and 2 for wrong arguments.
int main(int argc, char **argv)
{
    AssociatedIcon::ensureIconEnvironment();
    // Qt picks its platform plugin while QGuiApplication is constructed, so the variable has to be
    // set before that. A value already in the environment wins; otherwise "offscreen" lets the
    // tool run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::map<std::string, PictureRoute> routes = {
        {"view", PictureRoute::View},           {"mapicon", PictureRoute::MapIcon},
        {"iconsize", PictureRoute::IconSize},   {"clipboard", PictureRoute::Clipboard},
        {"wallpaper", PictureRoute::Wallpaper},
    };
    // The argument count is tested first, so argv[1] is read only when it exists, and the lookup
    // here means routes.at() below cannot throw.
    if (argc < 3 || argc > 4 || !routes.count(argv[1])) {
        std::fprintf(stderr, "usage: %s view|mapicon|iconsize|clipboard|wallpaper FILE [OUT.png]\n", argv[0]);
        return 2;
    }
    try {
        const std::optional<Picture> picture =
            LoadPicture(QString::fromLocal8Bit(argv[2]), routes.at(argv[1]), LinuxIcons());
        if (!picture) {
            std::printf("nothing\n");
            return 0;
        }
        const char *kind = picture->kind() == Picture::Kind::Bitmap ? "bitmap"
                           : picture->kind() == Picture::Kind::Icon ? "icon"
                                                                    : "metafile";
        if (picture->isEmpty())
            std::printf("%s empty\n", kind);
        else
            std::printf("%s %dx%d\n", kind, picture->size().width(), picture->size().height());
        // An empty picture writes no file even when an output path is given, and the exit status
        // is still 0.
        if (argc == 4 && !picture->isEmpty()) {
            QSaveFile out(QString::fromLocal8Bit(argv[3]));
            // QSaveFile writes to a temporary file and puts it in place on commit(), so if
            // encoding fails, a file already at the output path stays as it was.
            if (!out.open(QIODevice::WriteOnly) || !picture->toImage().save(&out, "PNG") || !out.commit()) {
                std::fprintf(stderr, "cannot write %s\n", argv[3]);
                return 1;
            }
        }
    } catch (const GlimError &e) {
        std::printf("error: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
