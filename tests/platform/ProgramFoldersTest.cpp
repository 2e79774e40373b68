/*
 * Checks two pure path rules with fixed strings, so no folder named here has to exist. The first
 * picks the folder to open at the start: the program's own, else the pictures folder, else home.
 * The second lists where data files are looked for, in order and without repeats. Results are
 * compared whole, including the slash at the end.
 */
#include "platform/ProgramFolders.h"

#include <gtest/gtest.h>

namespace
{

struct FirstCase {
    const char *name;
    const char *program;
    // Passed in as an answer instead of being looked up, so the table can play root or a read-only
    // disc.
    bool writable;
    const char *pictures;
    const char *expected;
};

// GoogleTest finds this by its name and argument types and prints the row's name in a failure
// instead of its raw bytes.
void PrintTo(const FirstCase &c, std::ostream *os)
{
    *os << c.name;
}

class FirstFolder : public ::testing::TestWithParam<FirstCase>
{
};

TEST_P(FirstFolder, isTheProgramFolderOnlyWhenItIsTheUsersOwn)
{
    const FirstCase &c = GetParam();
    EXPECT_EQ(ProgramFolders::firstFolder(QString::fromUtf8(c.program), c.writable, QString::fromUtf8(c.pictures),
                                          QStringLiteral("/home/u"))
                  .toStdString(),
              c.expected);
}

// A program under /opt loses its own folder although it is writable, and with no pictures folder
// the result is "/home/u/". The prefix has to match a whole folder name: "/usrdata/glimmer/"
// merely starts with the same letters as /usr and is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, FirstFolder,
    ::testing::Values(FirstCase{"buildTree", "/home/u/src/glimmerdeck/build/src/app/", true, "/home/u/Pictures",
                                "/home/u/src/glimmerdeck/build/src/app/"},
                      FirstCase{"usrBin", "/usr/bin/", false, "/home/u/Pictures", "/home/u/Pictures/"},
                      // As root every folder is writable: the prefix still tells.
                      FirstCase{"usrBinAsRoot", "/usr/bin/", true, "/home/u/Pictures", "/home/u/Pictures/"},
                      FirstCase{"usrLocal", "/usr/local/bin/", true, "/home/u/Pictures", "/home/u/Pictures/"},
                      FirstCase{"opt", "/opt/glimmerdeck/bin", true, "", "/home/u/"},
                      FirstCase{"flatpak", "/app/bin/", true, "/home/u/Bilder", "/home/u/Bilder/"},
                      FirstCase{"readOnlyElsewhere", "/media/cd/glimmerdeck/", false, "", "/home/u/"},
                      FirstCase{"copyInHome", "/home/u/apps/glimmer/", true, "/home/u/Pictures",
                                "/home/u/apps/glimmer/"},
                      FirstCase{"notFooledByNames", "/usrdata/glimmer/", true, "", "/usrdata/glimmer/"},
                      FirstCase{"noProgramFolder", "", true, "", "/home/u/"}),
    [](const ::testing::TestParamInfo<FirstCase> &info) { return std::string(info.param.name); });

TEST(DataFolders, programFolderThenInstalledDataFolderThenDesktopDataFolders)
{
    // "/usr/bin/" with "../share/glimmerdeck" becomes "/usr/share/glimmerdeck/". The desktop
    // folder "/usr/share/" leads to the same place and is not listed twice, and the empty entry
    // adds nothing.
    EXPECT_EQ(ProgramFolders::dataFolders(QStringLiteral("/usr/bin/"), QStringLiteral("../share/glimmerdeck"),
                                          {QStringLiteral("/home/u/.local/share"), QStringLiteral("/usr/share/"),
                                           QStringLiteral("")}),
              (QStringList{QStringLiteral("/usr/bin/"), QStringLiteral("/usr/share/glimmerdeck/"),
                           QStringLiteral("/home/u/.local/share/glimmerdeck/")}));
    // A staging prefix anywhere: the data folder is found relative to the program.
    EXPECT_EQ(ProgramFolders::dataFolders(QStringLiteral("/tmp/stage/bin/"), QStringLiteral("../share/glimmerdeck"), {}),
              (QStringList{QStringLiteral("/tmp/stage/bin/"), QStringLiteral("/tmp/stage/share/glimmerdeck/")}));
}

} // namespace
