/*
 * Finds an icon for a file by trying sources in turn: the icon a .desktop file names, the picture
 * inside an .ico file, the theme's icon for the MIME type, and at last a drawn sheet of paper. A
 * source that has nothing returns a null image, which sends the search on to the next. Theme paths
 * are set up once, before the first theme lookup. A missing file gets a null image instead of the
 * drawn sheet.
 */
#include "platform/icons/AssociatedIcon.h"

#include "core/GlimError.h"
#include "picture/IconFile.h"
#include "picture/PictureBuffer.h"
#include "platform/fs/UserFile.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QTextStream>

namespace
{

// The user's own folder comes before the system ones. XDG_DATA_DIRS is read as it stands, so its
// default must be set beforehand.
QStringList dataDirs()
{
    QStringList dirs;
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!home.isEmpty())
        dirs << home;
    dirs << QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(u':', Qt::SkipEmptyParts);
    return dirs;
}

// Icon= of the [Desktop Entry] group: a theme name or an absolute file path.
QString desktopEntryIcon(const QString &path)
{
    constexpr qint64 maxBytes = 1 << 20;
    UserFile file(path);
    QByteArray bytes;
    // The size is tested before reading, to spare the work, and again afterwards, as the file may
    // have grown in between.
    if (!file.isOpen() || file.size() > maxBytes || !file.readAll(bytes, maxBytes) || bytes.size() > maxBytes)
        return QString();
    QTextStream in(bytes);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // Other groups, such as those for desktop actions, may carry an Icon key of their own;
            // it is ignored.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Icon"))) {
            const qsizetype eq = line.indexOf(u'=');
            // The key must match in full: "Icon = foo" gives "foo", while "Icon[de]=foo" and
            // "IconTheme=foo" are passed over.
            if (eq > 0 && line.left(eq).trimmed() == QLatin1String("Icon"))
                return line.mid(eq + 1).trimmed();
        }
    }
    return QString();
}

QImage render(const QIcon &icon, int s)
{
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so whatever the icon does not cover has to be cleared
    // first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, s, s));
    painter.end();
    return image;
}

// An icon file is shown by its own picture, brought to the icon size as the desktop
// shows it; null when it cannot be decoded (the theme's icon for its type serves then).
QImage ownIcon(const QString &path, int s)
{
    QImage picture;
    try {
        picture = IconFile::fromBytes(readPictureFile(path));
    } catch (const GlimError &) {
        return QImage();
    }
    if (picture.isNull())
        return QImage();
    // The longer side is fitted to s and the rest stays clear: at s = 32 a 64 by 32 picture
    // becomes 32 by 16 and is drawn 8 pixels from the top.
    if (picture.size() != QSize(s, s))
        picture = picture.scaled(s, s, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage((s - picture.width()) / 2, (s - picture.height()) / 2, picture);
    painter.end();
    return image;
}

QImage fromName(const QString &name, int s)
{
    if (name.isEmpty())
        return QImage();
    if (QDir::isAbsolutePath(name)) {
        if (!QFileInfo(name).isFile())
            return QImage();
        const QIcon icon(name);
        // An icon built from a file name is not null even if the file cannot be decoded; the empty
        // size list reveals that.
        return icon.isNull() || icon.availableSizes().isEmpty() ? QImage() : render(icon, s);
    }
    const QIcon icon = QIcon::fromTheme(name);
    // An icon only present as SVG, without Qt's SVG engine, paints nothing.
    if (icon.isNull() || icon.pixmap(s).isNull())
        return QImage();
    return render(icon, s);
}

} // namespace

namespace AssociatedIcon
{

void ensureIconEnvironment()
{
    // The initialiser of a static local runs once, even with several threads calling, so later
    // changes to the environment or the installed themes are not picked up.
    static const bool done = [] {
        // Has to precede the dataDirs call below, which reads the variable. The value applies to
        // the whole process and is inherited by programs it starts.
        if (qEnvironmentVariableIsEmpty("XDG_DATA_DIRS"))
            qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString &dir : dataDirs()) {
            const QString icons = dir + QStringLiteral("/icons");
            if (!paths.contains(icons) && QFileInfo(icons).isDir())
                paths << icons;
        }
        QIcon::setThemeSearchPaths(paths);
        // hicolor is the common base theme with few icons for file types, so it is treated like no
        // theme at all and ends the list as the last resort.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
            // The desktop's theme when Qt knows it, else the first full-colour theme installed.
            for (const char *theme : {"Adwaita", "breeze", "oxygen", "Tango", "gnome", "hicolor"}) {
                const QString name = QString::fromLatin1(theme);
                bool found = false;
                // A theme counts as installed when one of the search paths holds its index.theme.
                for (const QString &p : std::as_const(paths))
                    found = found || QFileInfo::exists(p + u'/' + name + QStringLiteral("/index.theme"));
                if (found) {
                    QIcon::setThemeName(name);
                    break;
                }
            }
        }
        if (QIcon::fallbackThemeName().isEmpty())
            QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
        return true;
    }();
    (void)done;
}

QImage fallbackIcon()
{
    return fallbackIcon(iconSize);
}

QImage fallbackIcon(int s)
{
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing below is laid out for iconSize and stretched to s. The half coordinates put the
    // centre of a one-unit pen on the middle of a pixel, which keeps straight lines sharp at scale
    // 1.
    painter.scale(s / qreal(iconSize), s / qreal(iconSize));
    QPainterPath sheet;
    sheet.moveTo(6.5, 2.5);
    sheet.lineTo(19.5, 2.5);
    sheet.lineTo(26.5, 9.5);
    sheet.lineTo(26.5, 29.5);
    sheet.lineTo(6.5, 29.5);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(96, 96, 96), 1));
    painter.setBrush(QColor(250, 250, 250));
    painter.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(19.5, 2.5);
    corner.lineTo(19.5, 9.5);
    corner.lineTo(26.5, 9.5);
    painter.setBrush(QColor(210, 210, 210));
    painter.drawPath(corner);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    // y takes 14, 17, 20 and 23, giving four lines of text on the sheet.
    for (int y = 14; y <= 25; y += 3)
        painter.drawLine(QPointF(10, y + 0.5), QPointF(23, y + 0.5));
    painter.end();
    return image;
}

QImage forFile(const QString &path)
{
    return forFile(path, 1.0);
}

QImage forFile(const QString &path, qreal devicePixelRatio)
{
    // Ratios below 1 are raised to 1. If iconSize were 32, a ratio of 1.5 would ask for 48 pixels,
    // and the ratio set on the image makes it still occupy 32 units when drawn.
    const qreal dpr = devicePixelRatio > 1 ? devicePixelRatio : 1.0;
    QImage image = forFileAt(path, qRound(iconSize * dpr));
    if (dpr != 1.0)
        image.setDevicePixelRatio(dpr);
    return image;
}

QImage forFileAt(const QString &path, int s)
{
    const QFileInfo info(path);
    // exists follows links, so a dangling link gets a null image as well.
    if (path.isEmpty() || !info.exists())
        return QImage();
    ensureIconEnvironment();
    // An entry without a usable icon falls through to the MIME type lookup. This suffix is matched
    // in lower case only, the .ico one in any case.
    if (info.suffix() == QLatin1String("desktop")) {
        const QImage fromDesktop = fromName(desktopEntryIcon(path), s);
        if (!fromDesktop.isNull())
            return fromDesktop;
    }
    if (info.suffix().compare(QLatin1String("ico"), Qt::CaseInsensitive) == 0 && info.isFile()) {
        const QImage own = ownIcon(path, s);
        if (!own.isNull())
            return own;
    }
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(info);
    // The specific name goes first, then the broader one: for a PNG file image-png, then
    // image-x-generic.
    for (const QString &name : {type.iconName(), type.genericIconName()}) {
        const QImage image = fromName(name, s);
        if (!image.isNull())
            return image;
    }
    return fallbackIcon(s);
}

} // namespace AssociatedIcon
