/*
 * Reads the image maps of an HTML page and turns the one that belongs to a picture into zone
 * records for that picture's own map. importFile runs the whole path: the page is parsed into a
 * Scan, chooseMap picks a map and the image that uses it, and zonesFrom converts the areas one by
 * one. A Choice holds pointers into the Scan, so the Scan has to outlive it. Coordinates start in
 * the page's shown pixels and are scaled to picture pixels only after an area has been reduced to
 * a rectangle. Areas that cannot be converted are counted rather than treated as errors, and
 * statusMessage reports the counts.
 */
#include "maps/HtmlImport.h"

#include "browser/FileKinds.h"
#include "core/Extension.h"
#include "core/FileName.h"
#include "core/GlimError.h"
#include "core/Rounding.h"
#include "maps/HimFormat.h"
#include "maps/HtmlPageParser.h"
#include "maps/MapEdits.h"
#include "maps/ZoneHitTest.h"
#include "platform/fs/UserFile.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <locale.h>
#include <stdlib.h>

namespace HtmlImport
{

namespace
{
// The leading number of a token, as far as it is one; 0 when it starts with none.
double leadingNumber(QStringView token)
{
    // Characters outside Latin-1 turn into a question mark here, which simply ends the number.
    // Only the first 64 characters of a token count.
    const QByteArray bytes = token.left(64).toLatin1();
    const char *begin = bytes.constData();
    char *end = nullptr;
    // The application object sets the user's locale, whose decimal point may be a comma.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    // Reads as far as the number goes, so "12px" gives 12. The locale object is made once and kept
    // for the life of the process.
    const double v = cLocale ? strtod_l(begin, &end, cLocale) : std::strtod(begin, &end);
    if (end == begin || std::isnan(v))
        return 0;
    // strtod also reads "inf", "0x1p3" and the like; a page means decimal numbers.
    for (const char *p = begin; p < end; ++p)
        if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == '+' || *p == 'e' ||
              *p == 'E'))
            return 0;
    // An overlong number such as 1e999 comes back from strtod as infinity and passes the checks
    // above; the clamp makes it 1e12, so later sums and products stay finite.
    return std::clamp(v, -1e12, 1e12);
}

bool isSeparator(QChar ch)
{
    return ch == u',' || ch == u';' || ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f';
}

// A positive integer at the start of a width or height attribute; nothing for a
// percentage, zero or no number.
std::optional<int> dimension(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    qint64 v = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        // Capping after every digit keeps a very long run of digits from overflowing.
        v = std::min<qint64>(v * 10 + (t[i].unicode() - '0'), maxCoordinate);
        ++i;
    }
    if (i == 0 || v <= 0)
        return std::nullopt;
    // The fraction is dropped but has to be stepped over to find a percent sign behind it: "120.7"
    // gives 120, while "12.5%" gives nothing.
    while (i < t.size() && (t[i].isDigit() || t[i] == u'.'))
        ++i;
    if (i < t.size() && t[i] == u'%')
        return std::nullopt;
    return int(v);
}

// "#nav" and "nav" both give "nav"; an empty result means the image uses no map.
QString hashName(const QString &usemap)
{
    const QString u = usemap.trimmed();
    return u.startsWith(u'#') ? u.mid(1) : u;
}

// The local path a link leads to from the page's folder; nothing for any other link.
std::optional<QString> localPath(const QString &link, const QString &pageFolder)
{
    const QUrl url(link, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    QUrl target;
    if (scheme.isEmpty()) {
        QString base = pageFolder;
        if (!base.endsWith(u'/'))
            base += u'/';
        // The folder is percent-encoded so that a '#', '?' or '%' in its name is not read as URL
        // syntax. The slash added above matters as well: against "/x/pages" the link "a.png" would
        // resolve to "/x/a.png" instead of "/x/pages/a.png".
        const QUrl baseUrl = QUrl::fromEncoded("file://" + FileName::toBytes(base).toPercentEncoding("/"));
        target = baseUrl.resolved(url);
    } else if (scheme == u"file") {
        target = url;
    } else {
        return std::nullopt;
    }
    // file://server/... (or //server/... from a local page) is a file of another computer.
    if (const QString host = target.host(); !host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Only the path is taken, so "b.html?x#y" leads to "b.html". Decoding goes to bytes first
    // because file names are bytes, and FileName turns them into a string.
    const QByteArray path = QByteArray::fromPercentEncoding(target.path(QUrl::FullyEncoded).toLatin1());
    if (path.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(FileName::fromBytes(path));
}

bool sameFile(const QString &a, const QString &b)
{
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    // Finds the same file behind symbolic links. The canonical path of a missing file is empty, so
    // without the check two missing files would count as the same one.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

Scan scan(QByteArrayView html)
{
    qsizetype at = 0;
    // The callback copies the next piece and returns its length, 0 at the end. at advances by what
    // was copied and so never passes the end of html.
    return pageParser().parse([&](char *buffer, int size) {
        const qsizetype n = std::min<qsizetype>(size, html.size() - at);
        if (n > 0)
            memcpy(buffer, html.data() + at, size_t(n));
        at += n;
        return int(n);
    });
}

Scan scanFile(const QString &path)
{
    UserFile file(path);
    file.requireOpen(QStringLiteral("Cannot open the page %1: %2").arg(FileName::shown(path), file.errorString()));
    const QString tooLarge = QStringLiteral("The page %1 is too large to read as an image map (at most %2 MB).")
                                 .arg(FileName::shown(path), QString::number(maxFileBytes / (1024 * 1024)));
    // Turns a large page away before any parsing; the running total below covers a file whose size
    // changes afterwards.
    if (file.size() > maxFileBytes)
        throw GlimError(tooLarge);
    QFile in;
    // in only borrows the handle, which still belongs to file, so file has to stay alive until
    // parsing is over.
    if (!in.open(file.handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw GlimError(QStringLiteral("Cannot read the page %1: %2").arg(FileName::shown(path), in.errorString()));
    qint64 total = 0;
    // The callback can only answer -1 for a stop, so these two flags keep the reason. They become
    // exceptions after the parser has returned, and what was parsed until then is dropped.
    bool failed = false;
    bool grew = false;
    Scan found = pageParser().parse([&](char *buffer, int size) {
        const qint64 n = in.read(buffer, size);
        if (n < 0) {
            failed = true;
            return -1;
        }
        total += n;
        if (total > maxFileBytes) {
            grew = true; // it grew while being read
            return -1;
        }
        return int(n);
    });
    if (grew)
        throw GlimError(tooLarge);
    if (failed)
        throw GlimError(QStringLiteral("Cannot read the page %1: %2").arg(FileName::shown(path), in.errorString()));
    return found;
}

// The result points into scan, which the caller must keep. Both pointers are null when several
// maps exist and no image matches the picture, or when the page has no map.
Choice chooseMap(const Scan &scan, const QString &picturePath, const QString &pageFolder)
{
    // An exact name wins over an exact id, and that over a name in another case; within each step
    // the first map in the list wins.
    const auto mapFor = [&scan](const Image &img) -> const Map * {
        const QString name = hashName(img.usemap);
        if (name.isEmpty())
            return nullptr;
        for (const Map &m : scan.maps)
            if (m.name == name)
                return &m;
        for (const Map &m : scan.maps)
            if (m.id == name)
                return &m;
        for (const Map &m : scan.maps)
            if (m.name.compare(name, Qt::CaseInsensitive) == 0)
                return &m;
        return nullptr;
    };
    const QString pictureName = namePart(picturePath);
    // Pass 0: the same file; pass 1: the same file name; pass 2: that name in any case.
    for (int pass = 0; pass < 3; ++pass) {
        for (const Image &img : scan.images) {
            const Map *map = mapFor(img);
            if (!map)
                continue;
            const std::optional<QString> src = localPath(img.src, pageFolder);
            QString srcName = src ? namePart(*src) : QString();
            if (!src) {
                // A web address: only its last segment can be compared.
                const QUrl url(img.src, QUrl::TolerantMode);
                srcName = FileName::fromBytes(QByteArray::fromPercentEncoding(url.fileName(QUrl::FullyEncoded).toLatin1()));
            }
            const bool match = pass == 0   ? (src && sameFile(*src, picturePath))
                               : pass == 1 ? srcName == pictureName
                                           : srcName.compare(pictureName, Qt::CaseInsensitive) == 0;
            // Without the check for an empty name, an image with no usable source could match a
            // picture path that has no name part.
            if (match && !srcName.isEmpty())
                return {map, &img};
        }
    }
    // A lone map is taken even though no image matched by name. The first image that uses it still
    // supplies the shown size; without one the picture's own size applies.
    if (scan.maps.size() == 1) {
        const Map *only = &scan.maps.first();
        for (const Image &img : scan.images)
            if (mapFor(img) == only)
                return {only, &img};
        return {only, nullptr};
    }
    return {};
}

// The size at which the page shows the picture, which is what area coordinates refer to. One given
// side sets the other by the picture's proportions: 800 x 600 with a width of 400 gives 400 x 300.
// An empty picture returns early, which also keeps the divisions below from dividing by zero.
QSize shownSize(const Image *img, const QSize &picture)
{
    if (!img || picture.isEmpty())
        return picture;
    const std::optional<int> w = dimension(img->width);
    const std::optional<int> h = dimension(img->height);
    if (w && h)
        return QSize(*w, *h);
    // The scaled side of a thin picture can pass any int; it is held as the given one is.
    const auto scaled = [](double v) { return roundEven(std::clamp(v, 1.0, double(maxCoordinate))); };
    if (w)
        return QSize(*w, scaled(double(*w) * picture.height() / picture.width()));
    if (h)
        return QSize(scaled(double(*h) * picture.width() / picture.height()), *h);
    return picture;
}

// Runs of separators count as one, so "10, 20;;30" gives 10, 20, 30. A token that is no number
// becomes 0 and keeps its place, so the values after it do not shift.
QList<double> coordinates(const QString &coords)
{
    QList<double> numbers;
    qsizetype i = 0;
    while (i < coords.size()) {
        while (i < coords.size() && isSeparator(coords[i]))
            ++i;
        const qsizetype start = i;
        while (i < coords.size() && !isSeparator(coords[i]))
            ++i;
        if (i > start)
            numbers.append(leadingNumber(QStringView(coords).mid(start, i - start)));
    }
    return numbers;
}

// The rectangle around an area in shown pixels, or nothing for an unknown shape or too few
// numbers. approximated may be null; it turns true only when a circle or polygon has been reduced
// to its bounds.
std::optional<QRectF> areaBounds(const Area &area, const QSize &shown, bool *approximated)
{
    if (approximated)
        *approximated = false;
    const QString shape = area.shape.trimmed().toLower();
    const QList<double> n = coordinates(area.coords);
    if (shape.isEmpty() || shape == u"rect" || shape == u"rectangle") {
        if (n.size() < 4)
            return std::nullopt;
        // Corners may come in any order: "30,40,10,20" gives left 10, top 20 and a size of 20 x
        // 20.
        const double l = std::min(n[0], n[2]), r = std::max(n[0], n[2]);
        const double t = std::min(n[1], n[3]), b = std::max(n[1], n[3]);
        return QRectF(l, t, r - l, b - t);
    }
    if (shape == u"circle" || shape == u"circ") {
        if (n.size() < 3 || n[2] <= 0)
            return std::nullopt;
        if (approximated)
            *approximated = true;
        // Centre and radius become a square: "50,60,10" gives left 40, top 50 and sides of 20.
        return QRectF(n[0] - n[2], n[1] - n[2], 2 * n[2], 2 * n[2]);
    }
    if (shape == u"poly" || shape == u"polygon") {
        if (n.size() < 6)
            return std::nullopt;
        double l = n[0], r = n[0], t = n[1], b = n[1];
        // Takes the numbers in pairs; an odd one left at the end is ignored.
        for (qsizetype k = 0; k + 1 < n.size(); k += 2) {
            l = std::min(l, n[k]);
            r = std::max(r, n[k]);
            t = std::min(t, n[k + 1]);
            b = std::max(b, n[k + 1]);
        }
        if (approximated)
            *approximated = true;
        return QRectF(l, t, r - l, b - t);
    }
    if (shape == u"default")
        return QRectF(0, 0, shown.width(), shown.height());
    return std::nullopt;
}

QRect toPicture(const QRectF &bounds, const QSize &shown, const QSize &picture)
{
    const double sx = shown.width() > 0 ? double(picture.width()) / shown.width() : 1.0;
    const double sy = shown.height() > 0 ? double(picture.height()) / shown.height() : 1.0;
    const auto px = [](double v) {
        return roundEven(std::clamp(v, double(-maxCoordinate), double(maxCoordinate)));
    };
    // Edges are rounded, not widths, so that neighbours still touch. At a scale of 1/3 the spans 0
    // to 50 and 50 to 100 become 0 to 17 and 17 to 33, whereas two rounded widths of 17 would no
    // longer end at 33.
    const int left = px(bounds.left() * sx);
    const int top = px(bounds.top() * sy);
    const int right = px(bounds.right() * sx);
    const int bottom = px(bounds.bottom() * sy);
    // A tiny area keeps at least one pixel each way instead of vanishing in the rounding.
    return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
}

QString commandOf(const Area &area, const QString &pageFolder)
{
    // A command of the area's own wins over its link, even when it is empty.
    if (area.command)
        return MapEdits::oneLine(*area.command);
    if (!area.href)
        return QString();
    const QString href = area.href->trimmed();
    // A link within the page leads to no file, so the zone stays without a command.
    if (href.isEmpty() || href.startsWith(u'#'))
        return QString();
    const QUrl url(href, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // The program knows a web address by its scheme in lower case.
    if (scheme == u"http" || scheme == u"https")
        return MapEdits::oneLine(scheme + href.mid(scheme.size()));
    // Links that are neither web addresses nor local files, such as mailto, give an empty command;
    // the zone itself is still imported.
    return MapEdits::oneLine(localPath(href, pageFolder).value_or(QString()));
}

QString textOf(const Area &area)
{
    // A title's line breaks show as breaks in a tooltip; a map's text is one line.
    QString text = area.title ? *area.title : area.alt;
    // The pair has to go first, or each Windows line break would leave two spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

Result zonesFrom(const Map &map, const Image *img, const QSize &picture, const QString &pageFolder)
{
    Result result;
    const QSize shown = shownSize(img, picture);
    // Where areas overlap, HTML gives the click to the first one. Walking backwards puts that
    // area's record after those it covers.
    for (auto it = map.areas.crbegin(); it != map.areas.crend(); ++it) {
        bool approximated = false;
        const std::optional<QRectF> bounds = areaBounds(*it, shown, &approximated);
        if (!bounds) {
            ++result.skipped;
            continue;
        }
        if (approximated)
            ++result.approximated;
        const QRect r = toPicture(*bounds, shown, picture);
        QStringList record = HimFormat::newZoneRecord(r.topLeft());
        record[HimFormat::Width] = QString::number(r.width());
        record[HimFormat::Height] = QString::number(r.height());
        const QString command = commandOf(*it, pageFolder);
        record[HimFormat::Command] = command;
        const ZoneHitTest::Action action = ZoneHitTest::classify(command);
        // Only a command classed as a program start or a document gets its folder as working
        // directory; web addresses and other commands get an empty one.
        const bool file = !command.isEmpty() && !isWebAddress(command) &&
                          (action == ZoneHitTest::Action::Start || action == ZoneHitTest::Action::Document);
        record[HimFormat::WorkingDir] = file ? folderPart(command) : QString();
        record[HimFormat::Text] = textOf(*it);
        result.records.append(record);
    }
    return result;
}

Result importFile(const QString &pagePath, const QString &picturePath, const QSize &picture)
{
    const Scan found = scanFile(pagePath);
    const QString pageFolder = folderPart(pagePath);
    const Choice choice = chooseMap(found, picturePath, pageFolder.isEmpty() ? QStringLiteral(".") : pageFolder);
    if (!choice.map)
        throw GlimError(found.maps.isEmpty()
                            ? QStringLiteral("The page %1 holds no image map.").arg(FileName::shown(namePart(pagePath)))
                            : QStringLiteral("No image map of the page %1 belongs to the picture %2.")
                                  .arg(FileName::shown(namePart(pagePath)), FileName::shown(namePart(picturePath))));
    Result result = zonesFrom(*choice.map, choice.img, picture, pageFolder);
    // zonesFrom sees one map and not the Scan, so the mark of a partly read page is carried over
    // here.
    result.truncated = found.truncated;
    return result;
}

QString statusMessage(const Result &result, const QString &pageName)
{
    const qsizetype n = result.records.size();
    // The number goes in before the name, so a percent sign in the page's name is not taken for a
    // placeholder.
    QString text = n == 1 ? QStringLiteral("1 zone imported from %1").arg(pageName)
                          : QStringLiteral("%1 zones imported from %2").arg(n).arg(pageName);
    if (result.approximated == 1)
        text += QStringLiteral("; 1 circle or polygon became its bounding rectangle (maps hold rectangles only)");
    else if (result.approximated > 1)
        text += QStringLiteral("; %1 circles and polygons became their bounding rectangles (maps hold rectangles only)")
                    .arg(result.approximated);
    if (result.skipped > 0)
        text += QStringLiteral("; %1 left out (no shape)").arg(result.skipped);
    if (result.truncated)
        text += QStringLiteral("; the page was read only in part (too large or too deeply nested)");
    return text;
}

} // namespace HtmlImport
