// Saves a picture of the whole X screen and checks pixels of it:
//   xshot out.png [x,y=#rrggbb[~tolerance] ...]
// Exit code 1 when a pixel differs from its colour by more than the tolerance
// (default 24 in each channel). With --file the picture is read from a file instead (a
// compositor's own screenshot), and --bbox-not=#rrggbb prints "x y w h" of everything that is
// not that colour (within the tolerance), e.g. a window on a plain background, optionally
// within the top left W x H only:
//   xshot --file shot.png [--bbox-not=#rrggbb[,WxH]] [probes ...]
// --sharp-edge=x,y,w,h checks that the region holds an edge drawn at the screen's own
// resolution (see below).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace
{

bool near(const QColor &got, const QColor &want, int tol)
{
    return std::abs(got.red() - want.red()) <= tol && std::abs(got.green() - want.green()) <= tol &&
           std::abs(got.blue() - want.blue()) <= tol;
}

} // namespace

int main(int argc, char **argv)
{
    const bool fromFile = argc > 2 && std::strcmp(argv[1], "--file") == 0;
    qputenv("QT_QPA_PLATFORM", fromFile ? "offscreen" : "xcb");
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QImage shot;
    int first = 2;
    if (fromFile) {
        shot = QImage(QString::fromLocal8Bit(argv[2]));
        if (shot.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 2;
        }
        first = 3;
    } else {
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        if (!shot.save(QString::fromLocal8Bit(argv[1])))
            return 2;
    }
    const QRegularExpression probe(QStringLiteral("^(\\d+),(\\d+)=#([0-9a-fA-F]{6})(?:~(\\d+))?$"));
    int failures = 0;
    for (int i = first; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--bbox-not=#"))) {
            // Rows and columns with fewer than 32 such pixels do not count: a mouse pointer
            // drawn on the background is no window.
            // "--bbox-not=#rrggbb,WxH" looks at the top left W x H only.
            const QStringList parts = arg.mid(11).split(u',');
            const QColor background(parts.at(0));
            int width = shot.width(), height = shot.height();
            if (parts.size() > 1) {
                const QStringList wh = parts.at(1).split(u'x');
                width = std::min(width, wh.value(0).toInt());
                height = std::min(height, wh.value(1).toInt());
            }
            QList<int> rows(height), columns(width);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (!near(shot.pixelColor(x, y), background, 24)) {
                        ++rows[y];
                        ++columns[x];
                    }
            const auto span = [](const QList<int> &counts) {
                int lo = -1, hi = -2;
                for (int i = 0; i < counts.size(); ++i)
                    if (counts[i] >= 32) {
                        lo = lo < 0 ? i : lo;
                        hi = i;
                    }
                return std::pair{lo, hi - lo + 1};
            };
            const auto [x, w] = span(columns);
            const auto [y, h] = span(rows);
            std::printf("%d %d %d %d\n", x, y, w, h);
            continue;
        }
        if (arg.startsWith(QLatin1String("--sharp-edge="))) {
            // A glyph drawn at the device's resolution: somewhere in the region a dark and a
            // light pixel stand side by side, the left one at an even x. A picture drawn at half
            // the resolution and scaled up has no such pair: blurred, its edges take more than
            // one pixel; doubled, every pair from an even x is one colour.
            const QStringList r = arg.mid(13).split(u',');
            const QRect region(r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt());
            int found = 0;
            for (int y = region.top(); y <= region.bottom(); ++y)
                for (int x = region.left() & ~1; x < region.right(); x += 2)
                    if (std::abs(qGray(shot.pixel(x, y)) - qGray(shot.pixel(x + 1, y))) > 180)
                        ++found;
            if (found == 0) {
                std::fprintf(stderr, "no sharp edge in %s\n", qPrintable(arg.mid(13)));
                ++failures;
            }
            continue;
        }
        const auto m = probe.match(arg);
        if (!m.hasMatch()) {
            std::fprintf(stderr, "bad probe %s\n", argv[i]);
            return 2;
        }
        const QPoint at(m.captured(1).toInt(), m.captured(2).toInt());
        const QColor want(QStringLiteral("#") + m.captured(3));
        const int tol = m.captured(4).isEmpty() ? 24 : m.captured(4).toInt();
        const QColor got = shot.pixelColor(at);
        if (!near(got, want, tol)) {
            std::fprintf(stderr, "pixel %d,%d is %s, expected %s\n", at.x(), at.y(),
                         qPrintable(got.name()), qPrintable(want.name()));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
