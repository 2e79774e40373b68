#pragma once

#include <QByteArray>
#include <QString>

// Third-party files beside the project (../shared/fixtures). A test that needs one
// calls GLIMMER_FIXTURE, which skips the test when the folder is not there.
QString fixturesDir();
bool fixturesAvailable();
QByteArray readFileBytes(const QString &path);
void writeFileBytes(const QString &path, const QByteArray &bytes);

#define GLIMMER_FIXTURE(name)                                                   \
    ([&]() -> QString {                                                         \
        if (!fixturesAvailable())                                               \
            return QString();                                                   \
        return fixturesDir() + QStringLiteral("/") + QStringLiteral(name);      \
    }())

#define GLIMMER_REQUIRE_FIXTURES()                                              \
    do {                                                                        \
        if (!fixturesAvailable())                                               \
            GTEST_SKIP() << "fixtures folder not found: " << fixturesDir().toStdString(); \
    } while (0)
