/*
 * Checks how a file name is sorted into a kind by its last extension. The first test passes whole
 * names to fileKind; the other two go one level lower, to the extension lists and the predicates
 * over them, which take an extension with its dot, already lower-cased. Together they tie the
 * lists, the predicates and the kinds to one another.
 */
#include <gtest/gtest.h>

#include "browser/FileKinds.h"

#include <QSet>

TEST(FileKinds, KindOfAFileFollowsItsLastExtensionInAnyCase)
{
    const struct {
        const char *name;
        int kind;
    } cases[] = {
        {"PHOTO.JPG", KindPicture},
        {"page.HTM", KindWebPage},
        {"setup.Exe", KindProgram},
        {"Link.LNK", KindProgram},
        {"notes.txt", KindOther},
        {"letter.rtf", KindOther},
        {"README", KindOther},
        {"archive.tar.gz", KindOther},
        {"start.desktop", KindProgram},
        {"old.PIF", KindProgram},
        {"cmd.com", KindProgram},
        {"shop.asp", KindWebPage},
        {"index.html", KindWebPage},
        {"scan.Jpeg", KindPicture},
        {"map.jpg.him", KindOther},
        {"page.htm.txt", KindOther},
        {"name.", KindOther},
        {"x.tga", KindPicture},
        // Only A-Z are lower-cased, so a look-alike letter is not the picture extension.
        {"x.\u0130CO", KindOther},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileKind(QString::fromUtf8(c.name)), c.kind) << c.name;
}

TEST(FileKinds, SetsHoldTheirMembersInTestOrderAndAreDisjoint)
{
    EXPECT_EQ(web_exts(), (QStringList{".htm", ".html", ".asp"}));
    EXPECT_EQ(program_exts(), (QStringList{".exe", ".com", ".lnk", ".pif", ".desktop"}));
    EXPECT_EQ(picture_exts(), (QStringList{".bmp", ".jpg", ".jpeg", ".jpe", ".ico", ".wmf", ".jif", ".emf",
                                           ".gif", ".dib", ".rle", ".pcx", ".tga"}));

    // Collects the extensions met so far across the three lists, so a repeat fails at its second
    // occurrence, whether within one list or between two.
    QSet<QString> all;
    for (const QStringList *set : {&web_exts(), &program_exts(), &picture_exts()})
        for (const QString &ext : *set) {
            EXPECT_FALSE(all.contains(ext)) << ext.toStdString();
            all.insert(ext);
            // The loop walks pointers to the lists, so comparing addresses tells which list an
            // extension came from. This needs each accessor to return a reference to the same
            // object on every call.
            EXPECT_EQ(isWebExt(ext), set == &web_exts()) << ext.toStdString();
            EXPECT_EQ(isProgramExt(ext), set == &program_exts()) << ext.toStdString();
            EXPECT_EQ(isPictureExt(ext), set == &picture_exts()) << ext.toStdString();
        }
}

TEST(FileKinds, PredicatesCompareLowerCasedExtensionsExactly)
{
    EXPECT_FALSE(isPictureExt(".JPG")); // callers pass fileExtension(), already lower-cased
    EXPECT_FALSE(isWebExt("htm"));
    EXPECT_FALSE(isProgramExt(""));
    EXPECT_FALSE(isPictureExt(".jpg "));
}
