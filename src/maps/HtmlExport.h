#pragma once

#include "platform/icons/IconLookup.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Publishing a picture map as a web page: the picture at the map's place and size, its
// text and picture zones over it, and an HTML image map whose areas do what the zones
// do as far as a web page can. A zone that leads to another map leads to that map's own
// page, exported with it, so a chain of maps becomes a chain of pages.
namespace HtmlExport
{

// What a zone's command becomes on the page.
enum class LinkKind {
    None,     // no command
    Web,      // a web address, linked as it is
    Document, // a file, linked relative to the page
    Map,      // a picture with a map of its own: linked to its exported page
    Inert,    // a built-in word or a program: a web page cannot run it
};
struct Link {
    LinkKind kind = LinkKind::None;
    QString target; // the address, or the file's full path
};
// pictureFolder: the folder a command without one is taken from. hasMap tells whether
// a picture file has a map.
Link linkFor(const QString &command, const QString &pictureFolder, const std::function<bool(const QString &)> &hasMap);

// A relative, percent-encoded link from a page in fromFolder to the file at path.
QString relativeUrl(const QString &fromFolder, const QString &path);

// Everything the page shows, in page pixels (the picture's shown size).
struct TextItem {
    QPointF at;
    QString text;
    QString family;         // as the map names it
    QString resolvedFamily; // what the program draws it with here
    double pixelSize = 0;
    double lineHeight = 0;
    double stretch = 1; // horizontal scale beyond the vertical one
    bool bold = false;
    bool italic = false;
    QString colour; // #rrggbb
};
struct ImageItem {
    QString src;
    QRectF rect;
    QString alt;
};
struct AreaItem {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::optional<QString> href;
    QString text;
    QString command;
};
struct Page {
    QString title;
    QString background; // #rrggbb
    QString pictureSrc;
    QString pictureAlt;
    bool centred = false;
    int left = 0, top = 0, width = 0, height = 0;
    QList<TextItem> texts;
    QList<ImageItem> images;
    QList<AreaItem> areas;
};

// The text of the page: HTML5, every value escaped, overlays that let clicks through
// to the image map.
QByteArray render(const Page &page);

// Scale from picture pixels to the page's shown pixels, per axis.
struct Scale {
    double x = 1;
    double y = 1;
};
Scale scaleOf(const QSize &picture, const QSize &shown);

// A zone's rectangle (any 32-bit values, which QRect cannot hold) as area coordinates
// (x1, y1, x2, y2), scaled and rounded with ties to even; a negative width or height is
// turned the right way round.
struct ZoneRect {
    qint64 left = 0, top = 0, width = 0, height = 0;
};
AreaItem areaCoords(const ZoneRect &zone, const Scale &scale);

// The page's model of a well-formed map. hrefFor gives the link of a command (nothing
// for an inert area), zoneImage the page's image of a "b1" zone at off (nothing when the
// zone shows nothing); both are asked in record order.
Page pageModel(const QStringList &lines, const QSize &picture, const QString &pictureSrc, const QString &title,
               const std::function<std::optional<QString>(const QString &command)> &hrefFor,
               const std::function<std::optional<ImageItem>(int off, const Scale &scale)> &zoneImage);

// The mark every page of ours carries; only such a page is replaced without asking.
constexpr char generatorMark[] = "<meta name=\"generator\" content=\"Glimmerdeck\">";
bool isOurPage(const QString &path);

// The page of the picture at picturePath beside it: its name with ".html".
QString defaultPagePath(const QString &picturePath);

struct Outcome {
    QStringList pages;  // the first one first
    QStringList files;  // pictures written beside them
    QStringList notes;  // what could not be exported as the map has it
};

// Writes the page of the map (lines, for the picture at picturePath) to pagePath, and
// the pages of every map it leads to beside it; each file atomically. A linked page
// goes where no file of another origin would be replaced. Throws GlimError when the
// first page cannot be made; later maps that cannot be exported are linked as plain
// pictures and named in notes.
Outcome exportChain(const QString &picturePath, const QStringList &lines, const QString &pagePath,
                    const IconLookup &icons, int ansiCodePage);

// At most this many pages in one chain.
constexpr int maxPages = 200;

// The window-less command line: glimmerdeck --export-html PICTURE [OUT.html]. args as
// QCoreApplication::arguments() gives them. Prints the pages written; gives the exit
// status (0 done, 1 failed, 2 wrong arguments). Needs a QGuiApplication for fonts.
int runExportHtml(const QStringList &args);
// Makes the application without a window (offscreen unless a platform is set) and runs the
// export of values (PICTURE [OUT.html], as the command line's parser read them).
int exportHtmlMain(int &argc, char **argv, const QStringList &values);

} // namespace HtmlExport
