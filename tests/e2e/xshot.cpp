// Saves a picture of the whole X screen and checks pixels of it:
//   xshot out.png [x,y=#rrggbb[~tolerance] ...]
// Exit code 1 when a pixel differs from its colour by more than the tolerance
// (default 24 in each channel).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!shot.save(QString::fromLocal8Bit(argv[1])))
        return 2;
    const QRegularExpression probe(QStringLiteral("^(\\d+),(\\d+)=#([0-9a-fA-F]{6})(?:~(\\d+))?$"));
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const auto m = probe.match(QString::fromLocal8Bit(argv[i]));
        if (!m.hasMatch()) {
            std::fprintf(stderr, "bad probe %s\n", argv[i]);
            return 2;
        }
        const QPoint at(m.captured(1).toInt(), m.captured(2).toInt());
        const QColor want(QStringLiteral("#") + m.captured(3));
        const int tol = m.captured(4).isEmpty() ? 24 : m.captured(4).toInt();
        const QColor got = shot.pixelColor(at);
        if (std::abs(got.red() - want.red()) > tol || std::abs(got.green() - want.green()) > tol ||
            std::abs(got.blue() - want.blue()) > tol) {
            std::fprintf(stderr, "pixel %d,%d is %s, expected %s\n", at.x(), at.y(),
                         qPrintable(got.name()), qPrintable(want.name()));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
