#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>

// Colour statistics of a picture, the same the reference generator
// (make_reference.py) computes: sums over the opaque pixels and a few samples.
struct PixelStats {
    qint64 sum[3] = {0, 0, 0};
    qint64 opaque = 0;
    std::array<int, 20> samples{}; // 0xRRGGBB, or -1 where not opaque
};

PixelStats pixelStats(const QImage &image);

// Little-endian byte building for synthetic files.
class Bytes
{
public:
    Bytes &u8(int v);
    Bytes &u16(int v);
    Bytes &u32(quint32 v);
    Bytes &raw(const QByteArray &b);
    Bytes &fill(int count, int v);
    QByteArray data;
};

QString writeTempFile(const QString &dir, const QString &name, const QByteArray &bytes);
