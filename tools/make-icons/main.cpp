// Draws the program's icon for the desktop's icon theme from one description of it: the
// three fanned cards of the default logo on a dark tile. Writes the scalable SVG and the
// PNG sizes of the hicolor theme:
//   make-icons <out-dir> <icon-name>
// giving <out-dir>/hicolor/scalable/apps/<icon-name>.svg and
// <out-dir>/hicolor/<n>x<n>/apps/<icon-name>.png for each size.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cstdio>

namespace
{

constexpr double kCanvas = 512; // the description's units; every output is scaled from it

// Positions and sizes are in units of the 512-unit canvas. paintIcon and svgIcon both read this
// table, so a change to a card reaches the PNG files and the SVG alike.
struct Card {
    double cx, cy, angle; // centre and turn in degrees
    QColor glow, face;
};

// Back to front, as the logo lays them.
const Card kCards[] = {
    {196, 262, -16, QColor(0xff, 0x9a, 0x1f), QColor(0x6a, 0x3a, 0x08)},
    {316, 262, 16, QColor(0xd8, 0x2a, 0x8c), QColor(0x52, 0x0c, 0x34)},
    {256, 246, 0, QColor(0x2a, 0xd4, 0xc8), QColor(0x0a, 0x44, 0x4a)},
};
// Both renderers draw a card centred on the origin, spanning -75 to 75 by -107 to 107, and then
// move it into place, so its angle turns it about its own centre.
constexpr double kCardW = 150, kCardH = 214, kCardR = 18;
// Leaves a margin of 16 units on each side: 16 + 480 = 496 of 512.
const QRectF kTile(16, 16, 480, 480);
constexpr double kTileR = 96;
const QColor kTileInner(0x1c, 0x22, 0x36), kTileOuter(0x03, 0x03, 0x06);

// Builds a four-pointed star round the origin with its tips at distance size. The control points
// lie close to the centre, at 6.24 for size 48, which pulls the edges inward. The last curve ends
// where the path began, so the outline is closed.
QPainterPath sparkPath(double size)
{
    QPainterPath p;
    p.moveTo(0, -size);
    p.quadTo(size * 0.13, -size * 0.13, size, 0);
    p.quadTo(size * 0.13, size * 0.13, 0, size);
    p.quadTo(-size * 0.13, size * 0.13, -size, 0);
    p.quadTo(-size * 0.13, -size * 0.13, 0, -size);
    return p;
}

// Expects a fresh painter on a square image of the given side. The scale and the final translation
// stay on the painter, so a second call on it would draw in the wrong place.
void paintIcon(QPainter &p, int pixels)
{
    p.setRenderHint(QPainter::Antialiasing);
    // kCanvas is a double, so this is no integer division: 16 pixels give a scale of 0.03125.
    p.scale(pixels / kCanvas, pixels / kCanvas);
    QRadialGradient bg(QPointF(256, 230), 330);
    bg.setColorAt(0, kTileInner);
    bg.setColorAt(1, kTileOuter);
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(kTile, kTileR, kTileR);
    const QRectF r(-kCardW / 2, -kCardH / 2, kCardW, kCardH);
    for (const Card &c : kCards) {
        // Without the save and restore, each card's move and turn would add to those of the card
        // before it.
        p.save();
        p.translate(c.cx, c.cy);
        p.rotate(c.angle);
        QLinearGradient fill(r.topLeft(), r.bottomRight());
        fill.setColorAt(0, c.face.lighter(135));
        fill.setColorAt(1, c.face.darker(160));
        p.setBrush(fill);
        // Thick enough to stay visible at 16 pixels.
        p.setPen(QPen(c.glow.lighter(130), 10));
        p.drawRoundedRect(r, kCardR, kCardR);
        p.restore();
    }
    // Only the scale is still in force here, so this is in canvas units. The point is the centre
    // of the last card in kCards, which puts the spark on the front card; moving that card means
    // changing this and the matching translate in svgIcon.
    p.translate(256, 246);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(sparkPath(48));
}

// Formats with a decimal point whatever the user's locale, as SVG needs, and without trailing
// zeros: 256.0 gives "256".
QString num(double v)
{
    return QString::number(v, 'g', 6);
}

// Gives #rrggbb and drops the alpha, so an opacity has to be written as its own attribute, as for
// the spark.
QString hex(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// The same description as SVG, element for element.
QString svgIcon()
{
    QString s;
    s += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
             .arg(num(kCanvas));
    s += QStringLiteral("  <defs>\n    <radialGradient id=\"tile\" gradientUnits=\"userSpaceOnUse\" cx=\"256\" "
                        "cy=\"230\" r=\"330\">\n      <stop offset=\"0\" stop-color=\"%1\"/>\n"
                        "      <stop offset=\"1\" stop-color=\"%2\"/>\n    </radialGradient>\n")
             .arg(hex(kTileInner), hex(kTileOuter));
    int i = 0;
    for (const Card &c : kCards) {
        // Each arg call fills the lowest-numbered markers left, so the calls must follow the
        // numbering. The coordinates are the card's own, and the gradient turns with the rect that
        // uses it.
        s += QStringLiteral("    <linearGradient id=\"card%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" y1=\"%3\" "
                            "x2=\"%4\" y2=\"%5\">\n      <stop offset=\"0\" stop-color=\"%6\"/>\n"
                            "      <stop offset=\"1\" stop-color=\"%7\"/>\n    </linearGradient>\n")
                 .arg(i++)
                 .arg(num(-kCardW / 2), num(-kCardH / 2), num(kCardW / 2), num(kCardH / 2))
                 .arg(hex(c.face.lighter(135)), hex(c.face.darker(160)));
    }
    s += QStringLiteral("  </defs>\n");
    s += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"url(#tile)\"/>\n")
             .arg(num(kTile.x()), num(kTile.y()), num(kTile.width()), num(kTile.height()), num(kTileR));
    // Counts from zero again so that each rect refers to the gradient made from the same table
    // entry.
    i = 0;
    for (const Card &c : kCards) {
        // Translate before rotate matches the order in paintIcon, and the stroke width of 10
        // matches its pen. QString reads %10 as one marker, not as %1 and a zero.
        s += QStringLiteral("  <rect transform=\"translate(%1 %2) rotate(%3)\" x=\"%4\" y=\"%5\" width=\"%6\" "
                            "height=\"%7\" rx=\"%8\" fill=\"url(#card%9)\" stroke=\"%10\" stroke-width=\"10\"/>\n")
                 .arg(num(c.cx), num(c.cy), num(c.angle), num(-kCardW / 2), num(-kCardH / 2), num(kCardW),
                      num(kCardH), num(kCardR))
                 .arg(i++)
                 .arg(hex(c.glow.lighter(130)));
    }
    QString d;
    const QPainterPath spark = sparkPath(48);
    // QPainterPath stores each quadratic curve as a cubic, so the spark is one move and four
    // curves of three elements each. The first curve comes out as "M0 -48 C4.16 -20.16 20.16 -4.16
    // 48 0".
    for (int e = 0; e < spark.elementCount(); ++e) {
        const QPainterPath::Element el = spark.elementAt(e);
        if (el.isMoveTo())
            d += QStringLiteral("M%1 %2").arg(num(el.x), num(el.y));
        else if (el.type == QPainterPath::CurveToElement) {
            const QPainterPath::Element c2 = spark.elementAt(e + 1), end = spark.elementAt(e + 2);
            d += QStringLiteral(" C%1 %2 %3 %4 %5 %6")
                     .arg(num(el.x), num(el.y), num(c2.x), num(c2.y), num(end.x), num(end.y));
            // Steps over the second control point and the end point just used; otherwise they
            // would be written again as lines.
            e += 2;
        } else
            d += QStringLiteral(" L%1 %2").arg(num(el.x), num(el.y));
    }
    s += QStringLiteral("  <path transform=\"translate(256 246)\" d=\"%1 Z\" fill=\"#ffffff\" fill-opacity=\"%2\"/>\n")
             .arg(d, num(235 / 255.0));
    s += QStringLiteral("</svg>\n");
    return s;
}

// Creates the parent directory first, so the path must contain a slash. A directory that can't be
// made shows up as a failed open, and a short write also returns false.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    // Must run before the application object, which picks its platform from this variable.
    // Offscreen lets the tool run without a display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after Qt has taken its own options, such as -platform, out of argc.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-icons <out-dir> <icon-name>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString name = QString::fromLocal8Bit(argv[2]);
    if (!write(out + QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg"), svgIcon().toUtf8())) {
        std::fprintf(stderr, "make-icons: cannot write the SVG icon under %s\n", argv[1]);
        return 1;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        // A new QImage holds undefined pixels, so it is cleared before painting; the area outside
        // the rounded tile stays transparent. Each size is drawn afresh rather than shrunk from a
        // larger one.
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        paintIcon(p, size);
        p.end();
        const QString path = out + QStringLiteral("%1x%1/apps/").arg(size) + name + QStringLiteral(".png");
        // QImage::save doesn't create missing directories.
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        if (!img.save(path, "PNG")) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
