/*
 * Tests the way from a folder's contents to the sorted entries shown for it: dot names and hidden
 * files are left out, a kind filter is applied to the files, and a NameCollation orders the names,
 * with folders before files. One table of folder contents is run under several collations, which
 * must all give the same result. Further tests use temporary folders for links, unreadable folders
 * and the .hidden list, including how hiding a file rewrites that list. The last test uses a fake
 * source to show that a listing takes its data from its source alone.
 */
#include <gtest/gtest.h>

#include "browser/FileKinds.h"
#include "browser/FolderListing.h"
#include "core/GlimError.h"
#include "platform/fs/FolderReader.h"
#include "platform/fs/HiddenFiles.h"
#include "platform/fs/LinuxFolders.h"
#include "support/FakeFolders.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Listing = std::vector<std::pair<std::string, int>>;

// Reduces entries to plain pairs, so that whole listings compare in one EXPECT_EQ and a failure
// prints readable names and kind numbers.
Listing flatten(const QList<ListEntry> &entries)
{
    Listing out;
    for (const ListEntry &e : entries)
        out.emplace_back(e.caption.toStdString(), e.kind);
    return out;
}

// Opening for writing is enough to create the file, and the destructor closes it. A failed ASSERT
// leaves only this helper, so the calling test runs on.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// One folder to build and the listing it must give. Names are created in the order written here,
// which need not be the order expected back.
struct ListingCase {
    const char *what;
    std::vector<const char *> folders;
    std::vector<const char *> files;
    const char *hiddenList; // contents of .hidden, or nullptr for none
    // Limits the files to one kind; folders are listed whatever its value.
    int show_kind;
    Listing expected;
};

// Expected kinds are written as numbers: 0 folder, 1 other, 2 picture, 3 web page, 5 program. Each
// row is run under every collation below, so a new row may only use names whose order they all
// agree on.
const ListingCase listingCases[] = {
    {"empty folder", {}, {}, nullptr, ShowAllKinds, {}},
    {"only hidden files",
     {},
     {".a", ".bashrc", "x.jpg", "notes.txt"},
     "x.jpg\nnotes.txt\n",
     ShowAllKinds,
     {}},
    {"file kinds",
     {},
     {"PHOTO.JPG", "page.HTM", "setup.Exe", "Link.LNK", "notes.txt", "letter.rtf", "README", "archive.tar.gz",
      "run.desktop"},
     nullptr,
     ShowAllKinds,
     {{"archive.tar.gz", 1},
      {"letter.rtf", 1},
      {"Link.LNK", 5},
      {"notes.txt", 1},
      {"page.HTM", 3},
      {"PHOTO.JPG", 2},
      {"README", 1},
      {"run.desktop", 5},
      {"setup.Exe", 5}}},
    {"dot names are never listed",
     {".cache", ".git", "docs"},
     {".profile", "..x", "a.txt"},
     nullptr,
     ShowAllKinds,
     {{"docs", 0}, {"a.txt", 1}}},
    {"picture filter keeps every folder",
     {"trips", "Archive"},
     {"a.jpg", "b.txt", "c.GIF", "d.html", "e.exe", "f.pcx"},
     nullptr,
     KindPicture,
     {{"Archive", 0}, {"trips", 0}, {"a.jpg", 2}, {"c.GIF", 2}, {"f.pcx", 2}}},
    {"program filter",
     {"bin"},
     {"a.jpg", "go.EXE", "menu.desktop", "x"},
     nullptr,
     KindProgram,
     {{"bin", 0}, {"go.EXE", 5}, {"menu.desktop", 5}}},
    {"filter on a kind no file has", {"sub"}, {"a.jpg", "b.txt"}, nullptr, 4, {{"sub", 0}}},
    {"hidden folder listed, hidden picture not",
     {"secret"},
     {"secret.jpg", "shown.jpg", "face.jpg.him"},
     "secret\r\nsecret.jpg\n\nface.jpg.him",
     ShowAllKinds,
     {{"secret", 0}, {"shown.jpg", 2}}},
    {"folders case-sensitively, lower case first",
     {"beta", "Alpha", "alpha"},
     {},
     nullptr,
     ShowAllKinds,
     {{"alpha", 0}, {"Alpha", 0}, {"beta", 0}}},
    {"files without regard to case",
     {},
     {"b.txt", "A.txt", "c.txt"},
     nullptr,
     ShowAllKinds,
     {{"A.txt", 1}, {"b.txt", 1}, {"c.txt", 1}}},
    {"files equal but for case in a fixed order",
     {},
     {"B.txt", "a.TXT", "b.txt", "A.txt", "a.txt"},
     nullptr,
     ShowAllKinds,
     {{"a.txt", 1}, {"a.TXT", 1}, {"A.txt", 1}, {"b.txt", 1}, {"B.txt", 1}}},
    {"folders before files",
     {"zz", "Zebra"},
     {"ac.txt", "Ab.jpg"},
     nullptr,
     ShowAllKinds,
     {{"Zebra", 0}, {"zz", 0}, {"Ab.jpg", 2}, {"ac.txt", 1}}},
};

struct CollationCase {
    const char *name;
    // A function rather than a ready object, so that each NameCollation is built when its test
    // runs and not during static initialisation.
    std::function<NameCollation()> make;
};

// The set includes a language whose own habit is upper case first, so passing with it shows that
// the lower-case-first rule holds whatever the locale prefers.
const CollationCase collations[] = {
    {"system", [] { return NameCollation(); }},
    {"C", [] { return NameCollation(QLocale::c()); }},
    {"Danish", [] { return NameCollation(QLocale(QLocale::Danish, QLocale::Denmark)); }}, // upper case first
    {"German", [] { return NameCollation(QLocale(QLocale::German, QLocale::Germany)); }},
    {"builtin", [] { return NameCollation::builtin(); }},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the collation's name in
// place of the raw bytes of the struct.
void PrintTo(const CollationCase &c, std::ostream *os)
{
    *os << c.name;
}

class FolderListingTest : public ::testing::TestWithParam<CollationCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }

    // Builds the case in a numbered subfolder of its own, "0/", then "1/" and so on, so that cases
    // run within one test do not see each other's files. The checks are EXPECTs because a failing
    // ASSERT cannot return from a function that has a result.
    QString makeFolder(const ListingCase &c)
    {
        const QString dir =
            m_tmp.path() + QStringLiteral("/") + QString::number(m_next++) + QStringLiteral("/");
        EXPECT_TRUE(QDir().mkpath(dir));
        for (const char *f : c.folders)
            EXPECT_TRUE(QDir().mkdir(dir + QString::fromUtf8(f)));
        for (const char *f : c.files)
            touch(dir + QString::fromUtf8(f));
        // A null hiddenList creates no .hidden file at all, which is a different case from an
        // empty one.
        if (c.hiddenList)
            writeFileBytes(dir + QStringLiteral(".hidden"), c.hiddenList);
        return dir;
    }

    const LinuxFolders disk{};
    QTemporaryDir m_tmp;
    int m_next = 0;
};

} // namespace

TEST_P(FolderListingTest, ListsFoldersThenFilesAsDocumented)
{
    // One listing object serves all the cases, so nothing from one folder may carry over into the
    // next.
    const FolderListing listing(disk, GetParam().make());
    for (const ListingCase &c : listingCases)
        EXPECT_EQ(flatten(listing.list(makeFolder(c), c.show_kind)), c.expected) << c.what;
}

TEST_P(FolderListingTest, FolderOrderDependsOnNamesNotOnCreationOrder)
{
    const NameCollation collation = GetParam().make();
    std::vector<const char *> names{"Beta", "a",  "beta", "A",   "b",  "aB", "Ab",
                                    "ab",   "AB", "a1",   "a10", "a2", "B"};
    QList<ListEntry> forward, backward;
    for (const char *n : names)
        forward.append(ListEntry{QString::fromUtf8(n), KindFolder});
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        backward.append(ListEntry{QString::fromUtf8(*it), KindFolder});
    // The two lists start in opposite orders, so they agree only if the collation settles every
    // pair of different names; a tie could let the input order show through.
    collation.sort(forward);
    collation.sort(backward);
    EXPECT_EQ(flatten(forward), flatten(backward));
    // Alphabetical first; among names equal but for case, the earliest lower-case letter wins.
    QStringList order;
    for (const ListEntry &e : forward)
        order << e.caption;
    const QStringList ab{"ab", "aB", "Ab", "AB"};
    EXPECT_LT(order.indexOf("a"), order.indexOf("A"));
    // Length is settled before case: "A" matches the start of "ab" and is shorter, so it comes
    // first although lower case otherwise wins.
    EXPECT_LT(order.indexOf("A"), order.indexOf("ab"));
    // Taking the four names from "ab" onwards also checks that no other name sorts in between
    // them.
    EXPECT_EQ(order.mid(order.indexOf("ab"), 4), ab);
    EXPECT_LT(order.indexOf("AB"), order.indexOf("b"));
    EXPECT_LT(order.indexOf("beta"), order.indexOf("Beta"));
    // Neighbours must compare strictly less, so a result of 0 for two different names fails as
    // well.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(collation.compare(order[i - 1], order[i]), 0) << order[i - 1].toStdString();
}

// The collation's name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Collations, FolderListingTest, ::testing::ValuesIn(collations),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(NameCollation, LocaleCollationPlacesAccentedLettersAlphabetically)
{
    const NameCollation collation;
    if (!collation.usesCollator())
        GTEST_SKIP() << "no locale collator gives the documented order on this system";
    QList<ListEntry> names;
    for (const char *n : {"zeta", "\u00e9lan", "Elan", "elan", "\u00c9tude", "eve"})
        names.append(ListEntry{QString::fromUtf8(n), KindOther});
    collation.sort(names);
    EXPECT_EQ(
        flatten(names),
        (Listing{{"elan", 1}, {"Elan", 1}, {"\u00e9lan", 1}, {"\u00c9tude", 1}, {"eve", 1}, {"zeta", 1}}));
}

// English orders plain ASCII names by a table of the collator's order instead of the
// collator; German, which has the same order for them, always asks the collator.
TEST(NameCollation, PlainAsciiNamesOrderAsTheCollatorOrdersThem)
{
    const NameCollation english(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const NameCollation reference(QLocale(QLocale::German, QLocale::Germany));
    if (!reference.usesCollator())
        GTEST_SKIP() << "no locale collator on this system";
    // Guards the premise of the test: if both collations took the same path, their agreement below
    // would prove nothing.
    ASSERT_TRUE(english.ordersAsciiByTable());
    ASSERT_FALSE(reference.ordersAsciiByTable());

    QStringList chars;
    // 0x20 to 0x7e are the 95 printable ASCII characters, so the loops below compare 95 x 95 =
    // 9025 pairs, each character with itself included.
    for (char c = 0x20; c < 0x7f; ++c)
        chars.append(QString(QChar::fromLatin1(c)));
    for (const QString &a : chars)
        for (const QString &b : chars)
            ASSERT_EQ(english.compare(a, b), reference.compare(a, b)) << a.toStdString() << " " << b.toStdString();

    // Names as folders hold them: mostly letters and digits, with the separators and
    // brackets of downloads and copies, some sharing long stems.
    const QString common = QStringLiteral("aAbBeEsSzZ0123456789 _-.()");
    // The fixed seed gives the same names on every run, so a failure can be reproduced.
    std::mt19937 pick(5);
    QList<ListEntry> names;
    for (int i = 0; i < 3000; ++i) {
        // Names 0, 3, 6 and so on get the shared stem, 1000 of the 3000, so that many comparisons
        // are decided only after a long equal part.
        QString name = i % 3 ? QString() : QStringLiteral("IMG_20");
        // Gives 0 to 11 further characters. Names may therefore be empty or occur twice, which
        // does no harm, since equal names with equal kinds look the same in either sorted list.
        const int length = int(pick() % 12);
        // Three characters in four come from the common set and the rest from the whole printable
        // range.
        for (int k = 0; k < length; ++k)
            name += pick() % 4 ? common[int(pick() % common.size())] : chars[int(pick() % chars.size())][0];
        names.append(ListEntry{name, KindOther});
    }
    QList<ListEntry> byTable = names, byCollator = names;
    english.sort(byTable);
    reference.sort(byCollator);
    ASSERT_EQ(flatten(byTable), flatten(byCollator));
    // Sorted lists show only the final order; this also checks the value compare returns for the
    // 2999 neighbouring pairs in their unsorted order.
    for (int i = 0; i + 1 < names.size(); ++i)
        ASSERT_EQ(english.compare(names[i].caption, names[i + 1].caption),
                  reference.compare(names[i].caption, names[i + 1].caption))
            << names[i].caption.toStdString() << " | " << names[i + 1].caption.toStdString();

    // One name beyond the table: the whole folder goes through the collator, in the same order.
    names.append(ListEntry{QStringLiteral("\u00e9t\u00e9 (2)"), KindOther});
    byTable = names;
    byCollator = names;
    english.sort(byTable);
    reference.sort(byCollator);
    EXPECT_EQ(flatten(byTable), flatten(byCollator));
}

// Gives each test an empty temporary folder. m_dir ends in a slash, so tests can append a name to
// it directly.
class FolderListingFs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_dir = m_tmp.path() + QStringLiteral("/");
    }
    const LinuxFolders disk{};
    QTemporaryDir m_tmp;
    QString m_dir;
};

TEST_F(FolderListingFs, SymbolicLinksCountAsWhatTheyResolveTo)
{
    ASSERT_TRUE(QDir().mkpath(m_dir + "real/inner"));
    touch(m_dir + "real/pic.bmp");
    // A relative target is resolved from the folder that holds the link, so these point into m_dir
    // whatever the working directory is.
    ASSERT_EQ(symlink("real/inner", QFile::encodeName(m_dir + "linked").constData()), 0);
    ASSERT_EQ(symlink("real/pic.bmp", QFile::encodeName(m_dir + "alias.bmp").constData()), 0);
    // This link resolves to nothing, so it counts as a file, and its own name decides the kind:
    // .htm gives 3.
    ASSERT_EQ(symlink("nowhere", QFile::encodeName(m_dir + "dangling.htm").constData()), 0);
    EXPECT_EQ(flatten(FolderListing(disk).list(m_dir, ShowAllKinds)),
              (Listing{{"linked", 0}, {"real", 0}, {"alias.bmp", 2}, {"dangling.htm", 3}}));
}

TEST_F(FolderListingFs, MissingFolderListsEmpty)
{
    const FolderListing listing(disk);
    EXPECT_TRUE(listing.list(m_dir + "gone/", ShowAllKinds).isEmpty());
    // A plain file used as a folder must give the same empty list as a path that does not exist.
    touch(m_dir + "plain.txt");
    EXPECT_TRUE(listing.list(m_dir + "plain.txt/", ShowAllKinds).isEmpty());
}

TEST_F(FolderListingFs, UnreadableFolderListsEmpty)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    const FolderListing listing(disk);
    ASSERT_TRUE(QDir().mkdir(m_dir + "locked"));
    touch(m_dir + "locked/inside.jpg");
    // With write and search permission but no read permission, the folder can be entered but its
    // names cannot be listed.
    ASSERT_TRUE(QFile::setPermissions(m_dir + "locked", QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_TRUE(listing.list(m_dir + "locked/", ShowAllKinds).isEmpty());
    // Restores read permission so that QTemporaryDir can find and delete the file inside. The
    // check above is an EXPECT, so this line runs even when it fails.
    QFile::setPermissions(m_dir + "locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(FolderListingFs, ReaderSkipsOnlyDotAndDotDot)
{
    ASSERT_TRUE(QDir().mkdir(m_dir + ".cache"));
    touch(m_dir + ".profile");
    touch(m_dir + "\u00fcber caf\u00e9.txt");
    // The list starts with an entry already in it, to show that read appends and does not replace.
    QList<FolderEntry> entries{FolderEntry{"kept", false}};
    ASSERT_TRUE(FolderReader::read(m_dir, entries));
    QStringList seen;
    for (const FolderEntry &e : entries)
        seen << e.name + (e.isFolder ? "/" : "");
    // A file system returns names in no fixed order, so they are sorted before the comparison.
    seen.sort();
    EXPECT_EQ(seen,
              (QStringList{".cache/", ".profile", "kept", QString::fromUtf8("\u00fcber caf\u00e9.txt")}));

    // A failed read returns false and leaves the caller's list as it was.
    QList<FolderEntry> untouched{FolderEntry{"kept", false}};
    EXPECT_FALSE(FolderReader::read(m_dir + "gone", untouched));
    EXPECT_EQ(untouched.size(), 1);
}

TEST_F(FolderListingFs, HidingAFileKeepsTheListAndTakesItOutOfLaterListings)
{
    touch(m_dir + "a.jpg");
    touch(m_dir + "b.jpg");
    touch(m_dir + "c.jpg");
    // A list written by another program: no final line end, a CR LF line.
    writeFileBytes(m_dir + ".hidden", "x.txt\r\na.jpg");
    // a.jpg is hidden although its line has no line end.
    EXPECT_EQ(flatten(FolderListing(disk).list(m_dir, ShowAllKinds)), (Listing{{"b.jpg", 2}, {"c.jpg", 2}}));

    HiddenFiles::hide(m_dir, "b.jpg");
    // The missing line end is added before the new name; without it the list would end in
    // "a.jpgb.jpg" and neither file would be hidden. The CR of the first line is kept as it was.
    EXPECT_EQ(readFileBytes(m_dir + ".hidden"), QByteArray("x.txt\r\na.jpg\nb.jpg\n"));
    EXPECT_TRUE(HiddenFiles::isHidden(m_dir, "b.jpg"));
    EXPECT_FALSE(HiddenFiles::isHidden(m_dir, "c.jpg"));
    // This name is neither in the list nor on disk; its leading dot is enough.
    EXPECT_TRUE(HiddenFiles::isHidden(m_dir, ".dotted"));
    EXPECT_EQ(flatten(FolderListing(disk).list(m_dir, ShowAllKinds)), (Listing{{"c.jpg", 2}}));

    // Hiding what is hidden already writes nothing.
    HiddenFiles::hide(m_dir, "a.jpg");
    HiddenFiles::hide(m_dir, ".dotted");
    EXPECT_EQ(readFileBytes(m_dir + ".hidden"), QByteArray("x.txt\r\na.jpg\nb.jpg\n"));

    // Without a trailing slash, and starting a new list.
    ASSERT_TRUE(QDir().mkdir(m_dir + "sub"));
    // The separator has to be supplied here, or the list would land beside the folder as
    // "sub.hidden".
    HiddenFiles::hide(m_dir + "sub", QString::fromUtf8("n\u00e4me one.html"));
    EXPECT_EQ(readFileBytes(m_dir + "sub/.hidden"), QByteArray("n\xc3\xa4me one.html\n"));
}

TEST_F(FolderListingFs, HidingRefusesWhatCannotBeListedOrWritten)
{
    // The list holds one bare name per line. A name with a slash or an empty one matches no file
    // in the folder, and one with a line break would read back as two names, so each is refused
    // before a list is created.
    EXPECT_THROW(HiddenFiles::hide(m_dir, "a/b"), GlimError);
    EXPECT_THROW(HiddenFiles::hide(m_dir, "two\nlines"), GlimError);
    EXPECT_THROW(HiddenFiles::hide(m_dir, ""), GlimError);
    EXPECT_FALSE(QFile::exists(m_dir + ".hidden"));

    // A folder in the way of the list file cannot be replaced by it.
    ASSERT_TRUE(QDir().mkdir(m_dir + "blocked"));
    ASSERT_TRUE(QDir().mkdir(m_dir + "blocked/.hidden"));
    // Written as try and catch instead of EXPECT_THROW so that the message can be checked for the
    // path of the list.
    try {
        HiddenFiles::hide(m_dir + "blocked/", "a.jpg");
        ADD_FAILURE() << "no error";
    } catch (const GlimError &e) {
        EXPECT_TRUE(e.message().contains(m_dir + "blocked/.hidden")) << e.message().toStdString();
    }
}

TEST_F(FolderListingFs, OversizedHiddenListIsReadUpToItsLimitAndNeverRewritten)
{
    // The first line takes 8 bytes and the filler maxListBytes more, so the file is 8 bytes over
    // the limit. The first line lies within the part that is read and still hides far.jpg.
    QByteArray big = "far.jpg\n";
    big += QByteArray(HiddenFiles::maxListBytes, 'x');
    writeFileBytes(m_dir + ".hidden", big);
    touch(m_dir + "far.jpg");
    touch(m_dir + "near.jpg");
    EXPECT_EQ(flatten(FolderListing(disk).list(m_dir, ShowAllKinds)), (Listing{{"near.jpg", 2}}));
    // Rewriting from a partly read list would lose what lies beyond the limit, so hide throws and
    // the file keeps its size.
    EXPECT_THROW(HiddenFiles::hide(m_dir, "near.jpg"), GlimError);
    EXPECT_EQ(QFileInfo(m_dir + ".hidden").size(), big.size());
}

TEST(FolderListingSource, ListsWhatItsSourceServesAndNothingFromDisk)
{
    FakeFolders source;
    source.readDisk = false;
    const QString served = QStringLiteral("/nowhere/photos/");
    // The key is the folder path with its trailing slash. The value holds the entries, each a name
    // and whether it is a folder, followed by the names in the hidden list.
    source.served[served] = {{{"b.jpg", false},
                              {"Albums", true},
                              {".cache", true},
                              {"a.JPG", false},
                              {"notes.txt", false},
                              {"secret", true},
                              {"draft.jpg", false},
                              {"todo.txt", false}},
                             {"notes.txt", "secret", "draft.jpg"}};
    const FolderListing listing(source);
    // Of the eight entries, .cache is left out for its dot, and notes.txt and draft.jpg for being
    // in the hidden list. The folder secret stays, because the list hides only files.
    EXPECT_EQ(flatten(listing.list(served, ShowAllKinds)),
              (Listing{{"Albums", 0}, {"secret", 0}, {"a.JPG", 2}, {"b.jpg", 2}, {"todo.txt", 1}}));
    EXPECT_EQ(flatten(listing.list(served, KindOther)),
              (Listing{{"Albums", 0}, {"secret", 0}, {"todo.txt", 1}}));

    // A folder that is on disk but not served is one the source cannot read.
    const QTemporaryDir real;
    touch(real.filePath(QStringLiteral("on-disk.txt")));
    EXPECT_TRUE(listing.list(real.path() + QStringLiteral("/"), ShowAllKinds).isEmpty());
}
