/*
 * Locates the fixture folder and gives tests whole-file reads and writes that throw
 * std::runtime_error on failure, so callers need no error checks.
 */
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

QString fixturesDir()
{
    // A variable set to an empty string counts as unset, so the built-in path applies.
    const QByteArray env = qgetenv("GLIMMER_FIXTURES_DIR");
    return QDir::cleanPath(env.isEmpty() ? QStringLiteral(GLIMMER_FIXTURES_DIR) : QString::fromLocal8Bit(env));
}

bool fixturesAvailable()
{
    return QFile::exists(fixturesDir() + QStringLiteral("/MANIFEST.tsv"));
}

std::string fixtureTestName(const char *file)
{
    std::string name(file);
    // Works byte by byte on ASCII ranges, so "a-b.rtf" and "a_b.rtf" both give a_b_rtf, and a
    // two-byte UTF-8 letter becomes two underscores.
    for (char &c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            c = '_';
    return name;
}

QByteArray readFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}
