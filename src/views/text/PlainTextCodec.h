#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

enum class LineEnd { Lf, CrLf, Cr };

// How a plain text file is encoded, so that it can be written back the way it was read.
struct TextFileFormat {
    int codePage = 0; // 0: UTF-8; else a single-byte code page (see CodePage)
    bool bom = false; // UTF-8 only
    LineEnd lineEnd = LineEnd::Lf;
    // The text shows stray line ends of the other kinds as U+240D (CR) and U+240A (LF), which
    // the document would otherwise turn into line breaks; they are written back as the bytes.
    bool strayLineEndMarks = false;

    bool isUtf8() const { return codePage == 0; }
    // A new text: UTF-8 without a byte-order mark, with the platform's line end.
    static TextFileFormat newText() { return {}; }
    friend bool operator==(const TextFileFormat &, const TextFileFormat &) = default;
};

struct DecodedText {
    QString text; // lines separated by '\n'
    TextFileFormat format;
};

// Plain text files: valid UTF-8 (with or without a byte-order mark) is read as UTF-8, anything
// else byte for byte in the given Windows code page. The line end is the file's first one; stray
// line ends of other kinds are marked (see TextFileFormat) unless the text already holds the
// marks, so that an unedited text is written back with the same bytes.
class PlainTextCodec
{
public:
    static bool isValidUtf8(QByteArrayView bytes);
    static DecodedText decode(QByteArrayView bytes, int ansiCodePage);
    // Writes text in format. When the code page lacks a character of the text, the text is
    // written as UTF-8 instead, so that nothing is lost; *written (when given) gets the format
    // actually used.
    static QByteArray encode(QStringView text, const TextFileFormat &format,
                             TextFileFormat *written = nullptr);

    // What to do with a character the code page lacks.
    enum class Missing { WriteUtf8, Replace };
    // As encode, but with Missing::Replace the code page is kept and each character it lacks is
    // written as its closest replacement (the Windows best-fit choice, else '?').
    static QByteArray encode(QStringView text, const TextFileFormat &format, Missing missing,
                             TextFileFormat *written = nullptr);
    // The first character (a whole surrogate pair counts as one) of text that format's code page
    // cannot hold; nothing for UTF-8 or when every character fits.
    static std::optional<QString> firstMissing(QStringView text, const TextFileFormat &format);
};
