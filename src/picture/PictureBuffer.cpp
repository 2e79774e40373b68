#include "picture/PictureBuffer.h"

#include "core/FileName.h"
#include "core/GlimError.h"
#include "platform/fs/UserFile.h"

#include <QImageReader>

#include <algorithm>
#include <cstring>

#include <sys/mman.h>

void checkPictureSize(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0 || width > PictureLimits::maxSide || height > PictureLimits::maxSide ||
        width * height > PictureLimits::maxPixels)
        throw GlimError(
            QStringLiteral("The picture's size (%1 x %2) is out of range").arg(width).arg(height));
}

namespace
{

// A big picture is written once from top to bottom right after it is allocated; in 2 MB
// pages that costs a few dozen page faults instead of one per 4 KB (a 24-megapixel
// picture: 18,000), which is a good part of its decode time in a fresh process.
void adviseLargePages(QImage &image)
{
#ifdef MADV_HUGEPAGE
    constexpr qsizetype hugePage = qsizetype(2) << 20;
    if (image.sizeInBytes() < 4 * hugePage)
        return;
    const auto begin = reinterpret_cast<quintptr>(image.bits());
    const quintptr first = (begin + hugePage - 1) & ~quintptr(hugePage - 1);
    const quintptr last = (begin + quintptr(image.sizeInBytes())) & ~quintptr(hugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(image);
#endif
}

} // namespace

QImage allocatePicture(int width, int height, QImage::Format format)
{
    checkPictureSize(width, height);
    QImage image(width, height, format);
    if (image.isNull())
        throw GlimError(QStringLiteral("Not enough memory for a picture of %1 x %2").arg(width).arg(height));
    adviseLargePages(image);
    return image;
}

QImage keepRows(const QImage &image, int firstRow, int rowCount)
{
    // One fill for the picture and a conversion of the kept rows only: a small file that claims
    // a tall picture keeps few rows, and converting and clearing the rest pixel by pixel was
    // most of its reading time.
    QImage out = allocatePicture(image.width(), image.height(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const int first = std::clamp(firstRow, 0, image.height());
    const int count = std::clamp(rowCount, 0, image.height() - first);
    if (count > 0) {
        const QImage kept = image.copy(0, first, image.width(), count).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < count; ++y)
            std::memcpy(out.scanLine(first + y), kept.constScanLine(y), size_t(out.width()) * 4);
    }
    return out;
}

QByteArray boundPngChunks(const QByteArray &png)
{
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return png;
    const auto *d = reinterpret_cast<const uchar *>(png.constData());
    qsizetype at = 8;
    // Each chunk: a 4-byte length, a 4-byte type, the data and a 4-byte check.
    while (png.size() - at >= 8) {
        const quint32 length = quint32(d[at]) << 24 | quint32(d[at + 1]) << 16 | quint32(d[at + 2]) << 8 | d[at + 3];
        if (qint64(length) + 12 > png.size() - at)
            return png.left(at);
        at += qsizetype(length) + 12;
    }
    return png;
}

void boundReader(QImageReader &reader)
{
    reader.setAllocationLimit(PictureLimits::allocationLimitMB);
    const QSize size = reader.size();
    if (size.isValid())
        checkPictureSize(size.width(), size.height());
}

QImage toBgr24(const QImage &image)
{
    if (image.isNull() || image.format() == QImage::Format_BGR888)
        return image;
    return image.convertToFormat(QImage::Format_BGR888);
}

QByteArray readPictureFile(const QString &path)
{
    const QString shown = FileName::shown(path);
    UserFile file(path);
    file.requireOpen(QStringLiteral("Cannot open file \"%1\". %2").arg(shown, file.errorString()));
    // No picture we accept needs more than its raw pixels plus headers.
    constexpr qint64 maxFileBytes = PictureLimits::maxPixels * 4 + (1 << 20);
    const QString tooLarge = QStringLiteral("The file \"%1\" is too large for a picture").arg(shown);
    if (file.size() > maxFileBytes)
        throw GlimError(tooLarge);
    QByteArray bytes;
    if (!file.readAll(bytes, maxFileBytes))
        throw GlimError(QStringLiteral("Cannot read file \"%1\". %2").arg(shown, file.errorString()));
    if (bytes.size() > maxFileBytes)
        throw GlimError(tooLarge);
    return bytes;
}
