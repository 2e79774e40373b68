// Draws the default logo picture and writes it as a JPEG: make-logo <out.jpg>
// The build runs it so that "glim.jpg" lies beside the program.
#include "picture/JpegCodec.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

// Moves and turns the painter first and then draws round the origin, so glow, face and spark tilt
// together. The restore gives the caller its coordinates back for the next card.
void card(QPainter &p, QPointF centre, qreal angle, const QColor &glow, const QColor &face)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF r(-52, -74, 104, 148);
    // The faint layers add up towards the card: the outermost reaches 18 pixels out and covers
    // about 5 percent, while just outside the edge all six overlap to about 29 percent. The corner
    // radius grows with each layer to keep the outlines parallel.
    for (int i = 6; i >= 1; --i) {
        QColor g = glow;
        g.setAlpha(14);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(-i * 3, -i * 3, i * 3, i * 3), 12 + i * 3, 12 + i * 3);
    }
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, face.lighter(135));
    fill.setColorAt(1, face.darker(160));
    p.setBrush(fill);
    p.setPen(QPen(glow.lighter(130), 1.5));
    p.drawRoundedRect(r, 12, 12);
    // A spark on the card's face.
    QPainterPath spark;
    spark.moveTo(0, -30);
    spark.quadTo(4, -4, 30, 0);
    spark.quadTo(4, 4, 0, 30);
    spark.quadTo(-4, 4, -30, 0);
    spark.quadTo(-4, -4, 0, -30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawPath(spark);
    p.restore();
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object is built, so that a build machine needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-logo <out.jpg>\n");
        return 2;
    }
    QImage img(480, 320, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient bg(QPointF(240, 140), 300);
    bg.setColorAt(0, QColor(0x1c, 0x22, 0x36));
    bg.setColorAt(1, QColor(0x03, 0x03, 0x06));
    // Covers the whole image, whose pixels are undefined until now. The lower corners lie exactly
    // 300 from the gradient's centre, where the outer colour is reached.
    p.fillRect(img.rect(), bg);
    // The side cards come first so that the middle one overlaps both.
    card(p, QPointF(180, 130), -16, QColor(0xff, 0x9a, 0x1f), QColor(0x6a, 0x3a, 0x08));
    card(p, QPointF(300, 130), 16, QColor(0xd8, 0x2a, 0x8c), QColor(0x52, 0x0c, 0x34));
    card(p, QPointF(240, 118), 0, QColor(0x2a, 0xd4, 0xc8), QColor(0x0a, 0x44, 0x4a));
    QFont title(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the title independent of the screen's resolution.
    title.setPixelSize(40);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    p.setPen(QColor(0xf4, 0xf1, 0xe8));
    p.drawText(QRectF(0, 232, 480, 56), Qt::AlignCenter, QStringLiteral("Glimmerdeck"));
    p.setPen(QPen(QColor(0xe0, 0x20, 0x20), 2));
    p.drawLine(QPointF(130, 288), QPointF(350, 288));
    // Painting has to be finished before the image is encoded.
    p.end();
    try {
        JpegCodec::save(img, QString::fromLocal8Bit(argv[1]), 90);
    } catch (...) {
        std::fprintf(stderr, "make-logo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
