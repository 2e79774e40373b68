/*
 * Reads and writes the .him text file that lies beside a picture and holds its zones as lines.
 * load() turns away files that are too large, then decode() picks the encoding, splits the text
 * and has HimFormat check the lines. Such a file or a malformed one comes back as damage inside
 * HimText, while a failed read throws GlimError. In the other direction save() calls write(),
 * which encodes the lines and replaces the file atomically, and then has the file hidden.
 */
#include "maps/HimFile.h"

#include "core/Extension.h"
#include "core/AtomicWrite.h"
#include "core/FileName.h"
#include "core/GlimError.h"
#include "platform/fs/UserFile.h"
#include "views/text/CodePage.h"
#include "views/text/PlainTextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace
{

constexpr char kBom[] = "\xEF\xBB\xBF";

// Each line of the text, without its line end.
template <typename Fn> void forEachLine(QStringView text, Fn fn)
{
    // A line end closes a line and does not open another: "a\r\nb" and "a\r\nb\r\n" both give "a"
    // and "b". One CR before the LF is dropped; a CR elsewhere stays in the line.
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        const qsizetype lf = text.indexOf(u'\n', start);
        qsizetype stop = lf < 0 ? n : lf;
        if (lf >= 0 && stop > start && text[stop - 1] == u'\r')
            --stop;
        fn(text.sliced(start, stop - start));
        start = lf < 0 ? n : lf + 1;
    }
}

qsizetype lineCount(QByteArrayView bytes)
{
    const qsizetype lfs = bytes.count('\n');
    // Adds the last line when it has no line end: "a\nb" has one LF but two lines.
    return lfs + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
}

} // namespace

QString himPathFor(const QString &picturePath)
{
    // The extension starts at the last dot of the name, never in a folder's name.
    const qsizetype slash = picturePath.lastIndexOf(u'/');
    const qsizetype dot = picturePath.lastIndexOf(u'.');
    // "/p/x.jpg" gives "/p/x.him", and "/a.b/pic" gives "/a.b/pic.him". Pictures that differ only
    // in their extension share one map.
    const QString stem = dot > slash ? picturePath.left(dot) : picturePath;
    return stem + QStringLiteral(".him");
}

namespace HimFile
{

HimText decode(QByteArrayView bytes, int ansiCodePage)
{
    HimText result;
    const qsizetype lines = lineCount(bytes);
    // Counted on the raw bytes, so an oversized map is refused before any decoding; its lines stay
    // empty.
    if (lines > maxLines) {
        result.damage =
            HimFormat::Damage{0, QStringLiteral("it has %1 lines, more than a map of %2 zones")
                                     .arg(lines)
                                     .arg((maxLines - HimFormat::headerLines) / HimFormat::recordLines)};
        return result;
    }
    // Both encodings keep CR and LF as they are, so the text is decoded whole and then split.
    QString text;
    // UTF-8 is tried first; ansiCodePage matters only for bytes that fail this test.
    if (PlainTextCodec::isValidUtf8(bytes)) {
        if (bytes.startsWith(kBom)) {
            result.encoding.bom = true;
            bytes = bytes.sliced(3);
        }
        // A byte-order mark after the first one is a character of the map.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        text = utf8(bytes);
    } else {
        const std::optional<CodePage> page = CodePage::byNumber(ansiCodePage);
        // An unknown page number falls back to 1252. The page really used is recorded, so that
        // encode() can later write the text in the same one.
        const CodePage used = page ? *page : *CodePage::byNumber(1252);
        result.encoding.codePage = used.number();
        text = used.decode(bytes);
    }
    result.lines.reserve(lines);
    forEachLine(text, [&](QStringView line) { result.lines.append(line.toString()); });
    result.damage = HimFormat::validate(result.lines);
    return result;
}

QByteArray encode(const QStringList &lines, const HimEncoding &encoding, HimEncoding *written)
{
    QByteArray out;
    if (!encoding.isUtf8()) {
        const std::optional<CodePage> page = CodePage::byNumber(encoding.codePage);
        bool ok = page.has_value();
        // Stops at the first line the code page cannot hold. What was gathered so far is then
        // thrown away, so a file never mixes two encodings.
        for (qsizetype i = 0; ok && i < lines.size(); ++i) {
            ok = page->encode(lines[i], out);
            out += "\r\n";
        }
        if (ok) {
            if (written)
                *written = encoding;
            return out;
        }
        out.clear();
    }
    // Reached for UTF-8, which keeps its byte-order mark setting, and as the fallback from a code
    // page, which gets no mark.
    const HimEncoding used{0, encoding.isUtf8() && encoding.bom};
    if (used.bom)
        out = kBom;
    for (const QString &line : lines) {
        out += line.toUtf8();
        // The last line gets its CR LF too, so reading the file back gives the same number of
        // lines.
        out += "\r\n";
    }
    if (written)
        *written = used;
    return out;
}

bool exists(const QString &himPath)
{
    return UserFile::isRegularFile(himPath);
}

std::optional<HimText> load(const QString &himPath, int ansiCodePage)
{
    // A missing map is an ordinary result, kept apart from a damaged one.
    if (!exists(himPath))
        return std::nullopt;
    UserFile file(himPath);
    file.requireOpen(QStringLiteral("Cannot read %1: %2").arg(FileName::shown(himPath), file.errorString()));
    // Checked before reading, so a huge file is not pulled into memory.
    if (file.size() > maxBytes) {
        HimText tooLarge;
        tooLarge.damage = HimFormat::Damage{
            0, QStringLiteral("it is larger than %1 MB, too large for a map").arg(maxBytes / (1024 * 1024))};
        return tooLarge;
    }
    // Read one byte past the limit: a file that grew after the size check is caught too.
    QByteArray bytes;
    if (!file.readAll(bytes, maxBytes))
        throw GlimError(QStringLiteral("Cannot read %1: %2").arg(FileName::shown(himPath), file.errorString()));
    if (bytes.size() > maxBytes) {
        HimText tooLarge;
        tooLarge.damage = HimFormat::Damage{
            0, QStringLiteral("it is larger than %1 MB, too large for a map").arg(maxBytes / (1024 * 1024))};
        return tooLarge;
    }
    return decode(bytes, ansiCodePage);
}

HimEncoding write(const QString &himPath, const QStringList &lines, const HimEncoding &encoding)
{
    // A line break inside a line would come back as two lines and shift all that follow. The check
    // runs before the file is touched, so the old map survives the error.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(u'\n'))
            throw GlimError(
                QStringLiteral("Cannot write %1: line %2 holds a line break.").arg(himPath).arg(i + 1));
    }
    HimEncoding used;
    const QByteArray bytes = encode(lines, encoding, &used);
    writeFileAtomically(himPath, bytes);
    // May differ from the encoding asked for, when encode() fell back to UTF-8.
    return used;
}

void addHiddenAttribute(const QString &himPath, FileHider &hider)
{
    hider.hideFile(folderPart(himPath), namePart(himPath));
}

HimEncoding save(const QString &himPath, const QStringList &lines, const HimEncoding &encoding,
                 FileHider &hider)
{
    // The write comes first: if it throws, the hider is not called, and once it is called the new
    // map is already in place.
    const HimEncoding used = write(himPath, lines, encoding);
    addHiddenAttribute(himPath, hider);
    return used;
}

QString damageMessage(const QString &himPath, const HimFormat::Damage &damage)
{
    if (damage.line <= 0)
        return QStringLiteral("The map %1 is damaged: %2. The picture is shown without its zones.")
            .arg(himPath, damage.reason);
    return QStringLiteral("The map %1 is damaged at line %2: %3. The picture is shown without its zones.")
        .arg(himPath)
        .arg(damage.line)
        .arg(damage.reason);
}

} // namespace HimFile
