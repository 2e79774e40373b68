#pragma once

#include <QStringList>

// The kind of a file-list entry, which is also the index of its icon.
enum FileKind : int {
    KindFolder = 0,
    KindOther = 1,
    KindPicture = 2,
    KindWebPage = 3,
    // 4 is never given to an entry; its icon slot stays blank.
    KindProgram = 5,
};

// The value of show_kind that lists files of every kind.
inline constexpr int ShowAllKinds = 6;

// The extension sets, in the order in which they are tested. Members are lower-case
// extensions with their dot, as fileExtension() gives them. The sets are disjoint.
const QStringList &web_exts();
const QStringList &program_exts(); // ".desktop" is the Linux shortcut
const QStringList &picture_exts();

// Membership of an extension as fileExtension() gives it.
bool isWebExt(const QString &ext);
bool isProgramExt(const QString &ext);
bool isPictureExt(const QString &ext);

// Whether a zone command is a web address for the user's browser: it holds "http:" or
// "https:" anywhere, case-sensitive as stored maps have always been read.
bool isWebAddress(const QString &command);

// The kind of a file (never of a folder) by its name: KindWebPage, KindProgram, KindPicture
// or, for every other extension including none, KindOther.
int fileKind(const QString &name);
