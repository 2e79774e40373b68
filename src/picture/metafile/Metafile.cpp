#include "picture/metafile/Metafile.h"

#include "core/GlimError.h"

#include <QCoreApplication>
#include <QFile>

Metafile::~Metafile() = default;

std::shared_ptr<const Metafile> Metafile::fromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw GlimError(QStringLiteral("Cannot open file %1").arg(path));
    return fromBytes(f.readAll());
}

std::shared_ptr<const Metafile> Metafile::fromBytes(const QByteArray &)
{
    // Replaced by the record player (work in progress in this folder).
    throw GlimError(QStringLiteral("Metafiles cannot be shown yet"));
}
