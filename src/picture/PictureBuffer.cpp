#include "picture/PictureBuffer.h"

#include "core/GlimError.h"

#include <QFile>

QImage allocatePicture(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0 || width > PictureLimits::maxSide || height > PictureLimits::maxSide ||
        qint64(width) * height > PictureLimits::maxPixels)
        throw GlimError(
            QStringLiteral("The picture's size (%1 x %2) is out of range").arg(width).arg(height));
    QImage image(width, height, format);
    if (image.isNull())
        throw GlimError(QStringLiteral("Not enough memory for a picture of %1 x %2").arg(width).arg(height));
    return image;
}

QImage toBgr24(const QImage &image)
{
    if (image.isNull() || image.format() == QImage::Format_BGR888)
        return image;
    return image.convertToFormat(QImage::Format_BGR888);
}

QByteArray readPictureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw GlimError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // No picture we accept needs more than its raw pixels plus headers.
    constexpr qint64 maxFileBytes = PictureLimits::maxPixels * 4 + (1 << 20);
    if (file.size() > maxFileBytes)
        throw GlimError(QStringLiteral("The file \"%1\" is too large for a picture").arg(path));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw GlimError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}
