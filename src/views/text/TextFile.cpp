#include "views/text/TextFile.h"

#include "core/Extension.h"
#include "core/AtomicWrite.h"
#include "core/FileName.h"
#include "core/GlimError.h"
#include "platform/fs/UserFile.h"
#include "views/text/RtfReader.h"
#include "views/text/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QTextDocument>
#include <QTextFragment>
#include <QVariant>
#include <memory>

namespace
{

// Bigger files are not texts anyone edits here, and reading them would take memory without bound.
constexpr qint64 kMaxFileSize = qint64(512) * 1024 * 1024;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(FileName::shown(path));
}

// The rich text file a document was read from, kept with the document.
struct RichSource {
    QByteArray bytes;
    int codePage = 1252;
    QStringList losses;
    // The document as read: it counts as unedited while it is unmodified and has neither
    // another revision nor other text (a document cleared for a new text keeps its revision).
    int revision = 0;
    QString text;
};

constexpr char kRichSource[] = "glimmerRichSource";

void forgetRichSource(QTextDocument &document)
{
    document.setProperty(kRichSource, QVariant());
}

void rememberRichSource(QTextDocument &document, QByteArray bytes, const RtfReader::Result &result)
{
    auto source = std::make_shared<const RichSource>(
        RichSource{std::move(bytes), result.codePage, result.losses, document.revision(),
                   TextFile::plainText(document)});
    document.setProperty(kRichSource, QVariant::fromValue(source));
}

std::shared_ptr<const RichSource> richSource(const QTextDocument &document)
{
    return document.property(kRichSource).value<std::shared_ptr<const RichSource>>();
}

bool unedited(const QTextDocument &document, const RichSource &source)
{
    return !document.isModified() && document.revision() == source.revision &&
           TextFile::plainText(document) == source.text;
}

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<const RichSource>)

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
    writeFileAtomically(path, bytes);
}

QString TextFile::plainText(const QTextDocument &document)
{
    // Fragment by fragment rather than toPlainText(), which would turn no-break spaces into
    // spaces; pictures have no plain text.
    // A table row is one line, its cells separated by tabs.
    QString out;
    out.reserve(document.characterCount());
    QTextTable *lastTable = nullptr;
    QTextTableCell lastCell;
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The paragraph a document keeps before or after a table at its edge is not the file's.
        if (block.length() == 1 && block.blockFormat().hasProperty(RtfReader::kTableEdgeParagraph))
            continue;
        QTextTable *table = QTextCursor(block).currentTable();
        const QTextTableCell cell = table ? table->cellAt(block.position()) : QTextTableCell();
        if (!std::exchange(first, false)) {
            const bool nextCellOfRow = table && table == lastTable && cell.row() == lastCell.row() &&
                                       cell.column() != lastCell.column();
            out.append(nextCellOfRow ? QLatin1Char('\t') : QLatin1Char('\n'));
        }
        lastTable = table;
        lastCell = cell;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Pictures and the groups kept from the file have no plain text.
            const QTextCharFormat format = fragment.charFormat();
            if (format.hasProperty(RtfReader::kKeptGroup))
                out.append(QString(fragment.text()).remove(QChar::ObjectReplacementCharacter));
            else if (!format.isImageFormat())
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
    forgetRichSource(document);
    setPlainText(document, decoded.text);
    return decoded.format;
}

void TextFile::loadRich(const QString &path, QTextDocument &document, int ansiCodePage)
{
    QByteArray bytes = readBytes(path);
    const RtfReader::Result result = RtfReader(ansiCodePage).read(bytes, document);
    rememberRichSource(document, std::move(bytes), result);
}

TextFile::Loaded TextFile::load(const QString &path, QTextDocument &document, int ansiCodePage)
{
    Loaded loaded;
    QByteArray bytes = readBytes(path);
    if (kindForName(path) == Kind::Rich && RtfReader::looksLikeRtf(bytes)) {
        const RtfReader::Result result = RtfReader(ansiCodePage).read(bytes, document);
        rememberRichSource(document, std::move(bytes), result);
        loaded.kind = Kind::Rich;
        return loaded;
    }
    forgetRichSource(document);
    // A ".rtf" that holds no rich text is shown as the text it is, as a rich edit control does.
    const DecodedText decoded = PlainTextCodec::decode(bytes, ansiCodePage);
    setPlainText(document, decoded.text);
    loaded.format = decoded.format;
    return loaded;
}

TextFileFormat TextFile::savePlain(const QString &path, const QTextDocument &document,
                                   const TextFileFormat &format, PlainTextCodec::Missing missing)
{
    TextFileFormat written;
    const QByteArray bytes = PlainTextCodec::encode(plainText(document), format, missing, &written);
    writeBytes(path, bytes);
    return written;
}

void TextFile::saveRich(const QString &path, QTextDocument &document, int ansiCodePage)
{
    const std::shared_ptr<const RichSource> source = richSource(document);
    if (source && unedited(document, *source)) {
        writeBytes(path, source->bytes);
        return;
    }
    const int codePage = source ? source->codePage : ansiCodePage;
    QByteArray bytes = RtfWriter(codePage).write(document);
    writeBytes(path, bytes);
    // The file now holds what the document shows, so a later save loses nothing more.
    rememberRichSource(document, std::move(bytes), RtfReader::Result{codePage, {}});
    document.setModified(false);
}

QStringList TextFile::richLosses(const QTextDocument &document)
{
    const std::shared_ptr<const RichSource> source = richSource(document);
    if (!source || unedited(document, *source))
        return {};
    return source->losses;
}
