// The window class is the composition root: subsystems reach each other through
// the small context, never through the window, so only the shell and the program
// entry may see its header.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

TEST(Layering, OnlyTheShellAndTheProgramEntryIncludeTheWindow)
{
    const QString src = QStringLiteral(GLIMMER_SOURCE_DIR "/src/");
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"shell/TForm1\.h")"),
                                     QRegularExpression::MultilineOption);
    QStringList offenders;
    int scanned = 0;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(src.size());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++scanned;
        if (rel.startsWith(QLatin1String("shell/")) || rel.startsWith(QLatin1String("app/")))
            continue;
        if (include.match(QString::fromUtf8(f.readAll())).hasMatch())
            offenders.append(rel);
    }
    EXPECT_GT(scanned, 100); // the tree was found and read
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u' ').toStdString();
}
