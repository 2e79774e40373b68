#pragma once

#include <QByteArrayView>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// Reading HTML image maps (<img usemap> with <map>/<area>) into plain hot zones of a
// picture map. The page is read with libxml2's HTML parser in streaming (SAX) mode:
// it recovers from broken markup as browsers do, decodes entities and character sets,
// and only the few elements an image map is made of are kept, within fixed limits, so
// memory stays bounded whatever the page holds.
namespace HtmlImport
{

// Past these a page is not read, or no more is kept of it.
constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
constexpr int maxAreas = 20'000;  // all maps together
constexpr int maxMaps = 1'000;
constexpr int maxImages = 10'000;
constexpr int maxValueLength = 4096; // of an attribute value that is kept
// Picture coordinates are kept within this; a page may hold any number.
constexpr int maxCoordinate = 1'000'000;

struct Area {
    QString shape;  // as written (case kept)
    QString coords;
    std::optional<QString> href;
    std::optional<QString> title;
    QString alt;
    std::optional<QString> command; // data-command: the command a page of ours was made from
};

struct Map {
    QString name;
    QString id;
    QList<Area> areas;
};

struct Image {
    QString src;
    QString usemap;
    QString width;  // the attributes as written
    QString height;
};

struct Scan {
    QList<Map> maps;
    QList<Image> images;
    bool truncated = false; // a limit was reached: later maps, areas or images were left out
};

// Scans page bytes. Never throws; whatever cannot be read is left out.
Scan scan(QByteArrayView html);
// Reads and scans the file in pieces. Throws GlimError naming the file when it is
// not a regular file, cannot be read or is larger than maxFileBytes.
Scan scanFile(const QString &path);

// The map an <img> showing the picture uses: one whose src is the picture (resolved
// against the page's folder), else one whose src has the picture's file name (a page
// saved by a browser keeps its pictures in a folder of its own), else the only map of
// the page. img is set to that image, when one uses the map.
struct Choice {
    const Map *map = nullptr;
    const Image *img = nullptr;
};
Choice chooseMap(const Scan &scan, const QString &picturePath, const QString &pageFolder);

// The size at which the page shows the picture: the image's width and height
// attributes (one of them scales the other in the picture's proportions), else the
// picture's own size.
QSize shownSize(const Image *img, const QSize &picture);

// Numbers of a coords attribute: separated by commas, blanks or semicolons, each
// read as far as it is a decimal number (browsers read "10px" as 10, "abc" as 0);
// magnitudes past 1e12 are held there, so every value is finite.
QList<double> coordinates(const QString &coords);

// What an area covers in shown pixels, as a rectangle (rect as written, circle and
// polygon as their bounding rectangles, default the whole picture); nothing when its
// coordinates do not describe the shape. approximated is set for circles and polygons.
std::optional<QRectF> areaBounds(const Area &area, const QSize &shown, bool *approximated = nullptr);

// The rectangle in picture pixels: scaled by picture / shown on each axis, rounded with
// ties to even, kept within +-maxCoordinate, width and height at least 1.
QRect toPicture(const QRectF &bounds, const QSize &shown, const QSize &picture);

// The command of an area: its data-command when it has one; otherwise its href: http:
// and https: addresses as they are, file: addresses and relative links as the local path
// they lead to (resolved against the page's folder, query and fragment dropped); any
// other link (mailto:, javascript:, a fragment alone, a file of another host) gives no
// command.
QString commandOf(const Area &area, const QString &pageFolder);

// The zone's text: the title when the area has one (even empty), else alt, on one line.
QString textOf(const Area &area);

// What importing gives: the records to append, in the order that keeps the page's
// precedence (the first <area> wins in a browser, the last record in a map).
struct Result {
    QList<QStringList> records;
    int approximated = 0; // circles and polygons taken as their bounding rectangles
    int skipped = 0;      // areas whose coordinates describe no shape
    bool truncated = false;
};
Result zonesFrom(const Map &map, const Image *img, const QSize &picture, const QString &pageFolder);

// Reads the page at pagePath and gives the zones of the map for the picture. Throws
// GlimError with the user's message when the file cannot be read or holds no map
// for the picture.
Result importFile(const QString &pagePath, const QString &picturePath, const QSize &picture);

// The status line after an import of n zones from the page.
QString statusMessage(const Result &result, const QString &pageName);

} // namespace HtmlImport
