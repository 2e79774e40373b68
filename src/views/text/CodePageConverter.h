#pragma once

#include <QString>
#include <QStringView>

class QLocale;
class QTextDocument;

// The DOS (OEM) and Windows (ANSI) code pages of one language.
struct CodePagePair {
    int oem = 437;
    int ansi = 1252;
    friend bool operator==(const CodePagePair &, const CodePagePair &) = default;
};

// The code-page button of the text editor: the stand-in for the Windows OEM/ANSI conversion
// functions. The text was read in the ANSI page, so a line is turned back into the ANSI bytes the
// user sees, those bytes are reinterpreted in the other page and shown again in the ANSI page.
// Characters the source page cannot hold (typed or read from UTF-8) are left as they are.
class CodePageConverter
{
public:
    enum class Direction { OemToAnsi, AnsiToOem };

    explicit CodePageConverter(CodePagePair pair);

    // Which pair a language uses: Cyrillic languages 866/1251, Central European 852/1250,
    // US English 437/1252, every other language 850/1252.
    static CodePagePair pairForLocale(const QLocale &locale);
    // The override setting: "" or "auto" = from the language, else "OEM/ANSI" such as "866/1251".
    // A value we cannot honour falls back to the language's pair.
    static CodePagePair pairFromSetting(const QString &setting, const QLocale &locale);

    CodePagePair pair() const { return m_pair; }

    // Converts one line; there is no length limit (the original's 255-character buffer is gone,
    // so long lines are converted whole).
    QString convertLine(QStringView line, Direction direction) const;
    // Converts every line (block) of a document in place, keeping its character formats.
    void convertDocument(QTextDocument &document, Direction direction) const;

private:
    CodePagePair m_pair;
};
