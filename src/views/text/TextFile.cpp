#include "views/text/TextFile.h"

#include "core/Extension.h"
#include "core/FileName.h"
#include "core/GlimError.h"
#include "platform/fs/UserFile.h"
#include "views/text/RtfReader.h"
#include "views/text/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace
{

// Bigger files are not texts anyone edits here, and reading them would take memory without bound.
constexpr qint64 kMaxFileSize = qint64(512) * 1024 * 1024;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(FileName::shown(path));
}

} // namespace

TextFile::Kind TextFile::kindForName(const QString &fileName)
{
    return fileExtension(namePart(fileName)) == QLatin1String(".rtf") ? Kind::Rich : Kind::Plain;
}

QByteArray TextFile::readBytes(const QString &path)
{
    UserFile file(path);
    file.requireOpen(QStringLiteral("Cannot open file %1").arg(shown(path)));
    const QString tooLarge = QStringLiteral("The file %1 is too large to be shown as text.").arg(shown(path));
    if (file.size() > kMaxFileSize)
        throw GlimError(tooLarge);
    QByteArray bytes;
    if (!file.readAll(bytes, kMaxFileSize))
        throw GlimError(QStringLiteral("Cannot read file %1: %2").arg(shown(path), file.errorString()));
    if (bytes.size() > kMaxFileSize)
        throw GlimError(tooLarge);
    return bytes;
}

void TextFile::writeBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw GlimError(QStringLiteral("Cannot create file %1: %2").arg(shown(path), file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw GlimError(QStringLiteral("Cannot write file %1: %2").arg(shown(path), reason));
    }
    if (!file.commit())
        throw GlimError(QStringLiteral("Cannot write file %1: %2").arg(shown(path), file.errorString()));
}

QString TextFile::plainText(const QTextDocument &document)
{
    // Fragment by fragment rather than toPlainText(), which would turn no-break spaces into
    // spaces; pictures have no plain text.
    QString out;
    out.reserve(document.characterCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            out.append(QLatin1Char('\n'));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                out.append(fragment.text());
        }
    }
    return out;
}

void TextFile::setPlainText(QTextDocument &document, const QString &text)
{
    document.setPlainText(text);
}

TextFileFormat TextFile::loadPlain(const QString &path, QTextDocument &document, int ansiCodePage)
{
    const DecodedText decoded = PlainTextCodec::decode(readBytes(path), ansiCodePage);
    setPlainText(document, decoded.text);
    return decoded.format;
}

void TextFile::loadRich(const QString &path, QTextDocument &document, int ansiCodePage)
{
    const QByteArray bytes = readBytes(path);
    RtfReader(ansiCodePage).read(bytes, document);
}

TextFile::Loaded TextFile::load(const QString &path, QTextDocument &document, int ansiCodePage)
{
    Loaded loaded;
    const QByteArray bytes = readBytes(path);
    if (kindForName(path) == Kind::Rich && RtfReader::looksLikeRtf(bytes)) {
        RtfReader(ansiCodePage).read(bytes, document);
        loaded.kind = Kind::Rich;
        return loaded;
    }
    // A ".rtf" that holds no rich text is shown as the text it is, as a rich edit control does.
    const DecodedText decoded = PlainTextCodec::decode(bytes, ansiCodePage);
    setPlainText(document, decoded.text);
    loaded.format = decoded.format;
    return loaded;
}

TextFileFormat TextFile::savePlain(const QString &path, const QTextDocument &document,
                                   const TextFileFormat &format)
{
    TextFileFormat written;
    const QByteArray bytes = PlainTextCodec::encode(plainText(document), format, &written);
    writeBytes(path, bytes);
    return written;
}

void TextFile::saveRich(const QString &path, const QTextDocument &document)
{
    writeBytes(path, RtfWriter().write(document));
}
