#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

// Windows icon (and cursor) files.
//
// A multi-size icon is shown by its largest entry, and among entries of that
// size by the one with the most bits per pixel (first in the file on a tie):
// the picture is drawn at its natural size, and that entry is the sharpest and
// truest picture the file has. Qt's reader on its own gives the first entry,
// which is often a 16 x 16 of 16 colours. Entries whose data lies outside the
// file are skipped, so a truncated icon still shows the entries it has.
//
// Pixel format given: Format_ARGB32. The AND mask becomes alpha at every bit depth that has
// one; a 32-bit entry with a real alpha channel keeps that alpha instead.
namespace IconFile
{

struct Entry {
    int index = 0;
    QSize size; // from the entry's own image header, not the directory
    int bits = 0;
    bool png = false;
    bool inFile = false; // the entry's data lies wholly inside the file
    qint64 offset = 0;   // where the entry's data starts
};

// The directory, or an empty list when the bytes are not an icon file.
QList<Entry> entries(const QByteArray &bytes);

// Throws GlimError when no entry can be decoded.
QImage fromBytes(const QByteArray &bytes);

bool looksLikeIcon(const QByteArray &bytes);

} // namespace IconFile
