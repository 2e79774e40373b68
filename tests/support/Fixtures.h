#pragma once

#include <QByteArray>
#include <QString>

// Third-party files in tests/fixtures/, each with its row of MANIFEST.tsv; the variable
// GLIMMER_FIXTURES_DIR (environment, else the CMake setting) points elsewhere. They come with
// the sources, so a test that needs them fails when they are not found: it never skips.
QString fixturesDir();
bool fixturesAvailable();
QByteArray readFileBytes(const QString &path);
void writeFileBytes(const QString &path, const QByteArray &bytes);

#define GLIMMER_FIXTURE(name) (fixturesDir() + QStringLiteral("/") + QStringLiteral(name))

#define GLIMMER_REQUIRE_FIXTURES()                                                               \
    do {                                                                                         \
        ASSERT_TRUE(fixturesAvailable()) << "fixtures folder not found: " << fixturesDir().toStdString(); \
    } while (0)
