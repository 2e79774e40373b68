#pragma once

#include "views/text/PlainTextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextDocument;

// Loads and saves the files of the text surface: plain text for every name, rich text for names
// ending in ".rtf". Reads raise GlimError("Cannot open file <path>") when the file cannot be read;
// writes are atomic and a failed one raises GlimError naming the file, leaving the old file as
// it was.
class TextFile
{
public:
    enum class Kind { Plain, Rich };

    struct Loaded {
        Kind kind = Kind::Plain; // what the content was (an ".rtf" that is not RTF is plain)
        TextFileFormat format;   // for plain text: how to write it back
    };

    static Kind kindForName(const QString &fileName);

    // Loads path into the document the way the text surface shows it: by its name's kind, with
    // \'hh bytes and non-UTF-8 text read in ansiCodePage.
    static Loaded load(const QString &path, QTextDocument &document, int ansiCodePage);
    static TextFileFormat loadPlain(const QString &path, QTextDocument &document, int ansiCodePage);
    // Remembers with the document the file's bytes, its code page and what the document could not
    // take from it (see richLosses and saveRich).
    static void loadRich(const QString &path, QTextDocument &document, int ansiCodePage);

    // Saves as plain text in format and returns the format written (UTF-8 when the code page
    // lacks a character of the text).
    static TextFileFormat savePlain(const QString &path, const QTextDocument &document,
                                    const TextFileFormat &format,
                                    PlainTextCodec::Missing missing = PlainTextCodec::Missing::WriteUtf8);
    // An unedited rich text is written back as the very bytes it was read from; an edited one in
    // the code page it was read in (ansiCodePage for a text that came from no rich text file).
    static void saveRich(const QString &path, QTextDocument &document, int ansiCodePage = 1252);
    // What saving the document as rich text would lose of the file it was read from: nothing for
    // an unedited one (its bytes are written back), else what the reader could not keep.
    static QStringList richLosses(const QTextDocument &document);

    // The document's text with '\n' between lines, keeping every character (no-break spaces too).
    static QString plainText(const QTextDocument &document);
    // Puts plain text into the document the way loadPlain does.
    static void setPlainText(QTextDocument &document, const QString &text);

    static QByteArray readBytes(const QString &path);
    static void writeBytes(const QString &path, const QByteArray &bytes);
};
