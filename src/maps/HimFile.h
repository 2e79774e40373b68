#pragma once

#include "maps/HimFormat.h"
#include "platform/fs/FolderAccess.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// The file name of a picture's map: the picture's path with its extension (from
// the last dot of the name, when there is one) replaced by ".him". desk.jpg and
// desk.bmp share desk.him; "desk" has desk.him; a.tar.gz has a.tar.him.
QString himPathFor(const QString &picturePath);

// How a map file's bytes were encoded, so that it is written back the same way.
struct HimEncoding {
    int codePage = 0; // 0: UTF-8; else the single-byte Windows code page it was read in
    bool bom = false; // UTF-8 only: the file started with a byte-order mark
    bool isUtf8() const { return codePage == 0; }
    friend bool operator==(const HimEncoding &, const HimEncoding &) = default;
};

// A map file read into lines.
struct HimText {
    QStringList lines;
    HimEncoding encoding;                    // a new map (no file yet) is written as UTF-8
    std::optional<HimFormat::Damage> damage; // set when the map must not be drawn
};

// Reading and writing map files. A map is read as UTF-8 when its bytes are valid
// UTF-8, else byte for byte in the Windows code page of the user's language, and
// is written back in the encoding it was read in, every line ended by CR LF.
namespace HimFile
{

// More than any hand-made map holds (a zone takes well under 1 KB); past these a
// file is not read, so a huge or hostile file cannot exhaust memory.
constexpr qint64 maxBytes = 8 * 1024 * 1024;
constexpr qsizetype maxLines = HimFormat::headerLines + HimFormat::recordLines * qsizetype(50'000);

// Lines end at LF, with a CR before it dropped, so files written by tools that
// end lines with LF alone read the same; the line end after the last line does
// not make an empty line. A CR not followed by LF is part of its line and is
// written back as it was. damage is set by HimFormat::validate, or when the
// file holds more than maxLines lines (then lines is empty).
HimText decode(QByteArrayView bytes, int ansiCodePage);

// The bytes of the lines in the encoding. A line holding a character the code
// page lacks makes the whole file UTF-8, so that nothing is lost; *written
// (when given) gets the encoding actually used. A line must not hold LF: the
// file could not be read back into the same lines.
QByteArray encode(const QStringList &lines, const HimEncoding &encoding, HimEncoding *written = nullptr);

// Whether the map exists: a file (or a link to one), not a folder or a device.
bool exists(const QString &himPath);

// Reads the map at himPath; std::nullopt when there is none (see exists). A file
// larger than maxBytes is not read and comes back damaged, without lines.
// Throws GlimError naming the file when it exists but cannot be read.
std::optional<HimText> load(const QString &himPath, int ansiCodePage);

// Replaces the file with the lines, atomically: on failure GlimError names the
// file and the file on disk is as it was. Gives the encoding written (see encode).
HimEncoding write(const QString &himPath, const QStringList &lines, const HimEncoding &encoding);

// Gives the map the hidden attribute through hider: its name is added to its
// folder's hidden-files list unless listed already. Throws GlimError naming the
// list file when it cannot be written.
void addHiddenAttribute(const QString &himPath, FileHider &hider);

// write, then addHiddenAttribute: what saving a map does.
HimEncoding save(const QString &himPath, const QStringList &lines, const HimEncoding &encoding,
                 FileHider &hider);

// The message that tells the user a map is damaged and will not be drawn.
QString damageMessage(const QString &himPath, const HimFormat::Damage &damage);

} // namespace HimFile
