/*
 * Exports a picture map as an HTML page with an image map, and follows zones that lead to other
 * mapped pictures so that each gets a page too. exportChain hands the first picture to a
 * ChainWriter, which works through a queue of jobs. For each job writePage decodes the picture,
 * pageModel turns the map's lines into a Page, and render turns that into bytes. While pageModel
 * runs, its callbacks write zone pictures and queue linked maps. linkFor, areaCoords, pageModel
 * and render write no files themselves; those effects belong to the writer.
 */
#include "maps/HtmlExport.h"

#include "browser/FileKinds.h"
#include "core/AtomicWrite.h"
#include "core/Extension.h"
#include "core/FileName.h"
#include "core/GlimError.h"
#include "core/Rounding.h"
#include "core/WinColor.h"
#include "maps/HimFile.h"
#include "maps/HimFormat.h"
#include "maps/MapRenderer.h"
#include "maps/ZoneHitTest.h"
#include "picture/LoadPicture.h"
#include "platform/fs/UserFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <deque>

namespace HtmlExport
{

namespace
{

using namespace HimFormat;

// Page coordinates are kept within this, whatever a map holds.
constexpr double maxPagePixels = 1e8;

QString px(double v)
{
    v = std::clamp(v, -maxPagePixels, maxPagePixels);
    QString s = QString::number(v, 'f', 2);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s == u"-0" ? QStringLiteral("0") : s;
}

int pageInt(double v)
{
    // The clamp comes first, so the rounded value is within what an int can hold.
    return roundEven(std::clamp(v, -maxPagePixels, maxPagePixels));
}

// Characters HTML does not allow in text (controls, lone surrogates of raw file-name
// bytes, noncharacters) become U+FFFD; the rest is escaped.
QString esc(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t u = ch.unicode();
        // A proper surrogate pair is one character beyond U+FFFF and is copied whole; without this
        // step both halves would fall to the surrogate test below and be replaced.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean += ch;
            clean += text[++i];
            continue;
        }
        const bool control = (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F);
        if (control || ch.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u >= 0xFDD0 && u <= 0xFDEF))
            clean += QChar(0xFFFD);
        else
            clean += ch;
    }
    return clean.toHtmlEscaped().replace(u'\'', QLatin1String("&#39;"));
}

// A CSS string in single quotes; the caller escapes the whole style for HTML.
QString cssString(const QString &text)
{
    // Control characters become a hexadecimal escape closed by a space, so 0x0D gives "\d " and a
    // hex digit that follows in the text is not taken as part of the escape.
    QString out = QStringLiteral("'");
    for (const QChar ch : text) {
        if (ch == u'\'' || ch == u'\\')
            out += u'\\', out += ch;
        else if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            out += QStringLiteral("\\%1 ").arg(int(ch.unicode()), 0, 16);
        else
            out += ch;
    }
    return out + u'\'';
}

QString colourName(uint32_t winColour)
{
    return WinColor::toQColor(winColour).name(QColor::HexRgb);
}

QString stemOf(const QString &path)
{
    const QString name = namePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place does not count as the start of an extension, so ".jpg" stays whole
    // instead of giving an empty stem; "a.tar.gz" gives "a.tar".
    return dot > 0 ? name.left(dot) : name;
}

// Pictures every browser shows; any other is written as a PNG beside the page.
bool webPicture(const QString &path)
{
    static const QStringList exts = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                     QStringLiteral(".gif"), QStringLiteral(".bmp"), QStringLiteral(".webp")};
    return exts.contains(fileExtension(path));
}

ZoneRect zoneRect(const QStringList &lines, int off)
{
    // Missing or non-numeric fields count as 0, so a rectangle comes out even of lines that were
    // not validated.
    return {numberField(lines, off, Left).value_or(0), numberField(lines, off, Top).value_or(0),
            numberField(lines, off, Width).value_or(0), numberField(lines, off, Height).value_or(0)};
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw GlimError(QStringLiteral("Cannot encode a picture of %1 x %2 as PNG.").arg(image.width()).arg(image.height()));
    return bytes;
}

} // namespace

// Decides what a zone's command becomes on a page. The order matters: web addresses are tested
// before the Start action is turned away, so an address classified as Start can still become a
// link, while any other Start command is inert. hasMap may be empty; then a picture is linked as a
// plain document.
Link linkFor(const QString &command, const QString &pictureFolder, const std::function<bool(const QString &)> &hasMap)
{
    if (command.isEmpty())
        return {};
    const ZoneHitTest::Action action = ZoneHitTest::classify(command);
    if (action != ZoneHitTest::Action::Start && action != ZoneHitTest::Action::Document)
        return {LinkKind::Inert, QString()};
    if (isWebAddress(command)) {
        const QString address = command.trimmed();
        // Strict parsing rejects malformed addresses, and the scheme and host tests keep out
        // anything but http and https with a named host.
        const QUrl url(address, QUrl::StrictMode);
        const QString scheme = url.scheme();
        if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
            return {LinkKind::Web, address};
        return {LinkKind::Inert, QString()};
    }
    if (action == ZoneHitTest::Action::Start)
        return {LinkKind::Inert, QString()};
    const ZoneHitTest::Document doc = ZoneHitTest::documentOf(command, pictureFolder);
    if (doc.file.isEmpty())
        return {};
    // A document without a folder of its own is taken from the picture's folder.
    const QString path = (doc.folder.isEmpty() ? pictureFolder : doc.folder) + doc.file;
    if (isPictureExt(fileExtension(doc.file)) && hasMap && hasMap(path))
        return {LinkKind::Map, path};
    return {LinkKind::Document, path};
}

QString relativeUrl(const QString &fromFolder, const QString &path)
{
    // Everything but "/" and the unreserved characters is percent-encoded, so a file named
    // "a#b.jpg" is linked as "a%23b.jpg" and the "#" does not start a fragment. The encoded result
    // is pure ASCII, which makes the Latin-1 conversion lossless.
    const QString relative = QDir(fromFolder).relativeFilePath(path);
    return QString::fromLatin1(FileName::toBytes(relative).toPercentEncoding("/"));
}

Scale scaleOf(const QSize &picture, const QSize &shown)
{
    // An empty side of the picture keeps the default factor, which avoids dividing by zero. A
    // picture 800 wide shown 400 wide gives 0.5.
    Scale s;
    if (picture.width() > 0)
        s.x = double(shown.width()) / picture.width();
    if (picture.height() > 0)
        s.y = double(shown.height()) / picture.height();
    return s;
}

AreaItem areaCoords(const ZoneRect &zone, const Scale &scale)
{
    // The sums are made in 64 bits because left + width can exceed an int. Negative sizes are put
    // in order below: left 100 and width -30 span 70 to 100, and at a scale of 0.5 the area runs
    // from 35 to 50.
    const qint64 l = zone.left, t = zone.top;
    const qint64 r = l + zone.width, b = t + zone.height;
    AreaItem a;
    a.x1 = pageInt(std::min(l, r) * scale.x);
    a.y1 = pageInt(std::min(t, b) * scale.y);
    a.x2 = pageInt(std::max(l, r) * scale.x);
    a.y2 = pageInt(std::max(t, b) * scale.y);
    return a;
}

// Builds the page from the lines alone; files and links are reached only through the two
// callbacks, and either may be empty. Each image is asked for in record order in the first pass
// and each link in reverse order in the second, so the effects of the callbacks happen in that
// order as well.
Page pageModel(const QStringList &lines, const QSize &picture, const QString &pictureSrc, const QString &title,
               const std::function<std::optional<QString>(const QString &command)> &hrefFor,
               const std::function<std::optional<ImageItem>(int off, const Scale &scale)> &zoneImage)
{
    Page page;
    page.title = title;
    page.pictureSrc = pictureSrc;
    page.pictureAlt = title;
    page.background = colourName(backgroundColour(lines).value_or(WinColor::White));
    page.centred = lines.value(Placement) == QStringView(centerWord);
    // A centred picture is shown at its natural size, so the map's surface lines are not read
    // here.
    if (page.centred) {
        page.width = picture.width();
        page.height = picture.height();
    } else {
        page.left = parseNumber(lines.value(SurfaceLeft)).value_or(0);
        page.top = parseNumber(lines.value(SurfaceTop)).value_or(0);
        page.width = std::max(0, parseNumber(lines.value(SurfaceWidth)).value_or(picture.width()));
        page.height = std::max(0, parseNumber(lines.value(SurfaceHeight)).value_or(picture.height()));
    }
    const Scale scale = scaleOf(picture, QSize(page.width, page.height));

    // Runs forwards, so that later records come later in the page and lie over earlier ones of the
    // same sort. A cut-off last record fails the bound and is left out.
    for (qsizetype off = firstRecord; off + recordLines <= lines.size(); off += recordLines) {
        const int o = int(off);
        const QString &kind = lines[off + Kind];
        const ZoneRect zone = zoneRect(lines, o);
        if (kind == QStringView(textKind)) {
            const QString text = field(lines, o, Text);
            // The comparison below takes the colour to QColor and back first, so that different
            // stored values that draw as the same colour are treated alike.
            const uint32_t colour = colourValue(numberField(lines, o, FontColour).value_or(0));
            // The renderer leaves out text in the key colour, and so does the page.
            if (!text.isEmpty() && WinColor::fromQColor(WinColor::toQColor(colour)) != MapRenderer::textKeyColour) {
                const QString style = field(lines, o, FontStyle);
                const QFont font = MapRenderer::zoneFont(field(lines, o, FontName),
                                                         numberField(lines, o, FontSize).value_or(8), style);
                const QFontMetricsF metrics(font);
                TextItem t;
                t.at = QPointF((zone.left + numberField(lines, o, TextOffsetX).value_or(0)) * scale.x,
                               (zone.top + numberField(lines, o, TextOffsetY).value_or(0)) * scale.y);
                t.text = text;
                t.family = field(lines, o, FontName);
                t.resolvedFamily = QFontInfo(font).family();
                // A size of 0 points draws in the default size.
                t.pixelSize = (font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize()) * scale.y;
                t.lineHeight = metrics.height() * scale.y;
                // The font size follows the vertical scale, so only the difference between the
                // axes is left for the width: scales of 1 across and 0.5 down give 2.
                t.stretch = scale.y > 0 ? scale.x / scale.y : 1;
                t.bold = style == u"b" || style == u"z";
                t.italic = style == u"i" || style == u"z";
                t.colour = colourName(colour);
                page.texts.append(t);
            }
        } else if (kind == QStringView(pictureKind) && zoneImage) {
            if (std::optional<ImageItem> image = zoneImage(o, scale))
                page.images.append(*image);
        }
    }
    // The first area wins in a browser, the last record on a map.
    for (qsizetype off = firstRecord + recordLines * (recordCount(lines) - 1); off >= firstRecord; off -= recordLines) {
        // With three records off takes 47, 28 and 9; with none it would start at -10, so the loop
        // does not run.
        const int o = int(off);
        const ZoneRect zone = zoneRect(lines, o);
        AreaItem a = areaCoords(zone, scale);
        a.text = field(lines, o, Text);
        a.command = field(lines, o, Command);
        if (hrefFor && !a.command.isEmpty())
            a.href = hrefFor(a.command);
        page.areas.append(a);
    }
    return page;
}

// Lays out the page as text in a fixed order: the picture, then zone images, then zone texts over
// them, then the image map. Each style is built as plain CSS first and passes through esc once as
// a whole; escaping its parts earlier would escape them twice.
QByteArray render(const Page &page)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    h += QString::fromLatin1(generatorMark) + u'\n';
    h += QStringLiteral("<title>%1</title>\n").arg(esc(page.title));
    // The zone images and texts lie over the picture, so pointer-events: none lets clicks through
    // to the image map below. The transform origin at the top left keeps a stretched text's left
    // edge in place.
    h += QStringLiteral(
        "<style>\n"
        "html, body { margin: 0; padding: 0; height: 100%; }\n"
        "#map { position: absolute; overflow: hidden; }\n"
        "#map > img.picture { display: block; width: 100%; height: 100%; border: 0; }\n"
        "#map > .zone { position: absolute; pointer-events: none; margin: 0; }\n"
        "#map > span.zone { white-space: pre; transform-origin: 0 0; }\n"
        "</style>\n</head>\n");
    h += QStringLiteral("<body style=\"%1\">\n").arg(esc(QStringLiteral("background-color: %1").arg(page.background)));
    QString place;
    // Negative margins of half the size move the box from its corner to its centre: a width of 300
    // gives margin-left -150px.
    if (page.centred)
        place = QStringLiteral("left: 50%; top: 50%; width: %1px; height: %2px; margin-left: %3px; margin-top: %4px")
                    .arg(page.width)
                    .arg(page.height)
                    .arg(px(-page.width / 2.0), px(-page.height / 2.0));
    else
        place = QStringLiteral("left: %1px; top: %2px; width: %3px; height: %4px")
                    .arg(page.left)
                    .arg(page.top)
                    .arg(page.width)
                    .arg(page.height);
    h += QStringLiteral("<div id=\"map\" style=\"%1\">\n").arg(esc(place));
    // One arg() for all four: a link's percent escapes (%2B, %3D) are no placeholders.
    h += QStringLiteral("<img class=\"picture\" src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\" usemap=\"#zones\">\n")
             .arg(esc(page.pictureSrc), QString::number(page.width), QString::number(page.height),
                  esc(page.pictureAlt));
    for (const ImageItem &i : page.images) {
        const QString style = QStringLiteral("left: %1px; top: %2px; width: %3px; height: %4px")
                                  .arg(px(i.rect.x()), px(i.rect.y()), px(i.rect.width()), px(i.rect.height()));
        h += QStringLiteral("<img class=\"zone\" src=\"%1\" alt=\"%2\" title=\"%2\" style=\"%3\">\n")
                 .arg(esc(i.src), esc(i.alt), esc(style));
    }
    for (const TextItem &t : page.texts) {
        // A single arg() call fills all nine places at once, so a font name that holds "%5" is not
        // mistaken for a placeholder. The map's font comes before the one it resolved to here.
        QString style = QStringLiteral("left: %1px; top: %2px; font-family: %3, %4, sans-serif; font-size: %5px; "
                                       "line-height: %6px; font-weight: %7; font-style: %8; color: %9")
                            .arg(px(t.at.x()), px(t.at.y()), cssString(t.family), cssString(t.resolvedFamily),
                                 px(t.pixelSize), px(t.lineHeight), t.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                                 t.italic ? QStringLiteral("italic") : QStringLiteral("normal"), t.colour);
        // The transform is left out when both axes scale alike, with a small tolerance for
        // floating-point error.
        if (std::abs(t.stretch - 1) > 1e-6)
            style += QStringLiteral("; transform: scaleX(%1)").arg(QString::number(t.stretch, 'f', 4));
        h += QStringLiteral("<span class=\"zone\" style=\"%1\">%2</span>\n").arg(esc(style), esc(t.text));
    }
    h += QStringLiteral("<map name=\"zones\">\n");
    for (const AreaItem &a : page.areas) {
        // An area that links must have a text for those who cannot see the picture.
        const QString alt = !a.text.isEmpty() ? a.text : a.href ? namePart(a.command) : QString();
        h += QStringLiteral("<area shape=\"rect\" coords=\"%1,%2,%3,%4\"").arg(a.x1).arg(a.y1).arg(a.x2).arg(a.y2);
        if (a.href)
            h += QStringLiteral(" href=\"%1\"").arg(esc(*a.href));
        h += QStringLiteral(" title=\"%1\" alt=\"%2\"").arg(esc(a.text), esc(alt.isEmpty() ? QStringLiteral("link") : alt));
        // The command is kept even when it gave no link, so an inert zone still carries it.
        if (!a.command.isEmpty())
            h += QStringLiteral(" data-command=\"%1\"").arg(esc(a.command));
        h += QStringLiteral(">\n");
    }
    h += QStringLiteral("</map>\n</div>\n</body>\n</html>\n");
    return h.toUtf8();
}

bool isOurPage(const QString &path)
{
    // The mark is looked for because render puts it near the top of each page. A file that cannot
    // be opened or read counts as not ours, so pageFor leaves it alone and tries another name.
    UserFile file(path);
    QByteArray head;
    if (!file.isOpen() || !file.readAll(head, 4096))
        return false;
    return head.contains(generatorMark);
}

QString defaultPagePath(const QString &picturePath)
{
    return folderPart(picturePath) + stemOf(picturePath) + QStringLiteral(".html");
}

namespace
{

// One page still to be written. The lines travel with the job because the first map's may differ
// from what is on disk.
struct Job {
    QString picture;
    QStringList lines;
    QString page;
};

// Runs one export. Pages are written first in, first out: writePage writes one and, through
// pageFor, queues the maps its zones lead to. A picture is entered in m_pageOf when its page is
// queued, not when it is written, so maps that link to each other in a circle get one page each
// and the queue runs dry. The icon lookup is held by reference and must outlive the writer.
class ChainWriter
{
public:
    ChainWriter(const IconLookup &icons, int ansiCodePage) : m_icons(icons), m_ansi(ansiCodePage) {}

    Outcome run(const QString &picture, const QStringList &lines, const QString &page)
    {
        const QString first = QFileInfo(page).absoluteFilePath();
        // key follows links, so a page path that is another name for the picture or its map is
        // refused too, before anything is written.
        if (key(first) == key(picture) || key(first) == key(himPathFor(picture)))
            throw GlimError(QStringLiteral("The page cannot replace %1.").arg(FileName::shown(first)));
        // Entered before the loop, so a zone that leads back to the first picture links to the
        // page chosen by the caller.
        m_pageOf.insert(key(picture), first);
        m_taken.insert(first);
        m_jobs.push_back({picture, lines, first});
        bool isFirst = true;
        while (!m_jobs.empty()) {
            // The job is taken off the queue before it runs, because writePage may add others.
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            try {
                writePage(job);
            } catch (const GlimError &e) {
                // Failure of the page the caller asked for fails the export; for a linked page it
                // becomes a note and the queue goes on.
                if (isFirst)
                    throw;
                m_outcome.notes.append(e.message());
            }
            isFirst = false;
        }
        return m_outcome;
    }

private:
    static QString key(const QString &path)
    {
        // The canonical path makes different spellings of one file and links to it equal. It is
        // empty for a file that does not exist, such as a page not yet written, and then the
        // cleaned absolute path serves.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
    }

    // A picture exported in this chain has its page, even when its map is not on disk
    // (the first one's may be unsaved).
    bool hasMap(const QString &picture)
    {
        return m_pageOf.contains(key(picture)) || HimFile::exists(himPathFor(picture));
    }

    // Where the page of a linked map goes: beside the first page, under the picture's
    // name, never over a file that is not one of our pages.
    QString pageFor(const QString &picture, const QString &folder)
    {
        const QString k = key(picture);
        // Already written or queued: the link reuses that page, which is what ends circles.
        if (const auto it = m_pageOf.constFind(k); it != m_pageOf.cend())
            return *it;
        // The empty result makes hrefFor link to the picture itself, so the page limit shortens
        // the chain without failing it.
        if (m_pageOf.size() >= maxPages)
            return QString();
        const QString stem = stemOf(picture);
        // For desk.jpg this tries desk.html, then desk-2.html, desk-3.html and so on. Once a name
        // passes both tests, every path below returns.
        for (int n = 1;; ++n) {
            const QString candidate = folder + stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) +
                                      QStringLiteral(".html");
            // Names given out in this export may not be on disk yet, so the file test alone would
            // let desk.jpg and desk.bmp share one page.
            if (m_taken.contains(candidate))
                continue;
            if (QFileInfo::exists(candidate) && !isOurPage(candidate))
                continue;
            m_taken.insert(candidate);
            m_pageOf.insert(k, candidate);
            std::optional<HimText> map;
            try {
                map = HimFile::load(himPathFor(picture), m_ansi);
            } catch (const GlimError &e) {
                // A map that cannot be read is a dead end for this zone, not for the export.
                m_pageOf.remove(k);
                // With the entries taken back, the name is free for another picture and later
                // zones do not link to a page that will not be written.
                m_taken.remove(candidate);
                m_outcome.notes.append(
                    QStringLiteral("%1; the zone that leads to it links to the picture.").arg(e.message()));
                return QString();
            }
            if (!map || map->damage) {
                m_pageOf.remove(k);
                m_outcome.notes.append(QStringLiteral("The map of %1 is damaged; its zone links to the picture.")
                                           .arg(FileName::shown(picture)));
                return QString();
            }
            // The link is written before that page is, so a picture that cannot be shown
            // must be known now (it is decoded again for its page, not kept: a chain
            // of large pictures would be held all at once).
            if (!canShow(picture)) {
                m_pageOf.remove(k);
                m_taken.remove(candidate);
                m_outcome.notes.append(QStringLiteral("The picture %1 cannot be shown, so its map is not exported; "
                                                      "its zone links to the picture.")
                                           .arg(FileName::shown(picture)));
                return QString();
            }
            m_jobs.push_back({picture, map->lines, candidate});
            return candidate;
        }
    }

    bool canShow(const QString &picture) const
    {
        try {
            const std::optional<Picture> decoded = LoadPicture(picture, PictureRoute::View, m_icons);
            return decoded && !decoded->isEmpty();
        } catch (const GlimError &) {
            return false;
        }
    }

    void writeFile(const QString &path, const QByteArray &bytes)
    {
        // Listed only after the write succeeded, so the outcome names no file that failed.
        writeFileAtomically(path, bytes);
        m_outcome.files.append(path);
    }

    // Writes one page and its pictures. The lines are checked and the picture decoded before any
    // folder is made, so a damaged map or an unreadable picture leaves nothing behind. Any failure
    // is thrown as GlimError for run to judge.
    void writePage(const Job &job)
    {
        if (const std::optional<HimFormat::Damage> damage = HimFormat::validate(job.lines))
            throw GlimError(HimFile::damageMessage(himPathFor(job.picture), *damage));
        const std::optional<Picture> decoded = LoadPicture(job.picture, PictureRoute::View, m_icons);
        if (!decoded || decoded->isEmpty())
            throw GlimError(QStringLiteral("The picture %1 cannot be shown, so its map is not exported.")
                                .arg(FileName::shown(job.picture)));
        const QString pageFolder = folderPart(job.page);
        if (!QDir().mkpath(pageFolder))
            throw GlimError(QStringLiteral("Cannot make the folder %1.").arg(FileName::shown(pageFolder)));
        const QString pictureFolder = folderPart(job.picture);
        const QString assets = stemOf(job.page) + QStringLiteral("_files");
        // The folder is made on first use, so a page with a web picture and no zone pictures gets
        // none. For desk.html it is desk_files.
        const auto assetPath = [&](const QString &name) {
            if (!QDir().mkpath(pageFolder + assets))
                throw GlimError(QStringLiteral("Cannot make the folder %1.").arg(FileName::shown(pageFolder + assets)));
            return pageFolder + assets + u'/' + name;
        };
        QString pictureSrc;
        if (webPicture(job.picture)) {
            pictureSrc = relativeUrl(pageFolder, job.picture);
        } else {
            const QString png = assetPath(QStringLiteral("picture.png"));
            writeFile(png, pngOf(decoded->toImage()));
            pictureSrc = relativeUrl(pageFolder, png);
        }
        // Called by pageModel for each zone with a command. For a map, pageFor may queue a new
        // job; when it gives no page, the link goes to the picture instead.
        const auto hrefFor = [&](const QString &command) -> std::optional<QString> {
            const Link link = linkFor(command, pictureFolder, [this](const QString &p) { return hasMap(p); });
            switch (link.kind) {
            case LinkKind::Web:
                return link.target;
            case LinkKind::Map:
                if (const QString page = pageFor(link.target, pageFolder); !page.isEmpty())
                    return relativeUrl(pageFolder, page);
                return relativeUrl(pageFolder, link.target);
            case LinkKind::Document:
                return relativeUrl(pageFolder, link.target);
            case LinkKind::None:
            case LinkKind::Inert:
                break;
            }
            return std::nullopt;
        };
        // A zone picture that cannot be drawn is left out of the page, with a note only when the
        // renderer gave a reason; failure to write its file ends the page.
        const auto zoneImage = [&](int off, const Scale &scale) -> std::optional<ImageItem> {
            QString failure;
            const std::optional<QImage> image = MapRenderer::zonePicture(job.lines, off, m_icons, &failure);
            if (!image) {
                if (!failure.isEmpty())
                    m_outcome.notes.append(QStringLiteral("Zone picture %1 cannot be drawn: %2")
                                               .arg(FileName::shown(field(job.lines, off, PicturePath)), failure));
                return std::nullopt;
            }
            // Numbered by record from 1, so names do not clash within a page: offset 28 gives
            // zone-2.png.
            const QString png = assetPath(QStringLiteral("zone-%1.png").arg((off - firstRecord) / recordLines + 1));
            writeFile(png, pngOf(*image));
            ImageItem item;
            item.src = relativeUrl(pageFolder, png);
            // The size comes from the drawn image, not from the zone's width and height fields;
            // only the position is the zone's.
            item.rect = QRectF(numberField(job.lines, off, Left).value_or(0) * scale.x,
                               numberField(job.lines, off, Top).value_or(0) * scale.y, image->width() * scale.x,
                               image->height() * scale.y);
            item.alt = field(job.lines, off, Text);
            return item;
        };
        // The callbacks run inside this call, so afterwards the zone pictures are on disk and the
        // linked maps are queued.
        const Page page = pageModel(job.lines, decoded->size(), pictureSrc, namePart(job.picture), hrefFor, zoneImage);
        // Written after the pictures it shows, so a failure among them leaves no new page that
        // refers to absent files.
        writeFileAtomically(job.page, render(page));
        m_outcome.pages.append(job.page);
    }

    const IconLookup &m_icons;
    int m_ansi;
    std::deque<Job> m_jobs;
    QHash<QString, QString> m_pageOf; // picture -> its page
    // Page paths given out in this export, whether written yet or not.
    QSet<QString> m_taken;
    Outcome m_outcome;
};

} // namespace

Outcome exportChain(const QString &picturePath, const QStringList &lines, const QString &pagePath,
                    const IconLookup &icons, int ansiCodePage)
{
    // A new writer for each call, so page names and notes do not carry over from an earlier
    // export.
    ChainWriter writer(icons, ansiCodePage);
    return writer.run(picturePath, lines, pagePath);
}

} // namespace HtmlExport
