#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// Third-party files in tests/fixtures/, each with its row of MANIFEST.tsv; the variable
// GLIMMER_FIXTURES_DIR (environment, else the CMake setting) points elsewhere. They come with
// the sources, so a test that needs them fails when they are not found: it never skips.
QString fixturesDir();
bool fixturesAvailable();
QByteArray readFileBytes(const QString &path);
void writeFileBytes(const QString &path, const QByteArray &bytes);

// A test name made of a fixture's file name ("Issue34_cp1251.rtf" gives Issue34_cp1251_rtf), so
// a parameterised case over fixtures is named by its file, the same in every build.
std::string fixtureTestName(const char *file);

#define GLIMMER_FIXTURE(name) (fixturesDir() + QStringLiteral("/") + QStringLiteral(name))

#define GLIMMER_REQUIRE_FIXTURES()                                                               \
    do {                                                                                         \
        ASSERT_TRUE(fixturesAvailable()) << "fixtures folder not found: " << fixturesDir().toStdString(); \
    } while (0)
