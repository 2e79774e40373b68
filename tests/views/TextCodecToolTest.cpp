/*
 * Runs the text codec command-line program as a child process and checks what it prints, the files
 * it writes and its exit code. The tests go through one helper, which returns the code and both
 * output streams together. Tests that write go into a temporary directory, and where a file is
 * converted in steps, a later run reads what an earlier one wrote. Tests that need sample
 * documents begin with the fixture check.
 */
#include "support/Fixtures.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

struct ToolResult {
    // Stays -1 when the program did not start or finish in time, so it matches neither of the
    // codes 0 and 1 the tests expect.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the program ends, for at most 60 seconds. The offscreen platform lets it run where
// there is no display; the rest of the environment is passed on unchanged.
ToolResult runTool(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(GLIMMER_TEXTCODEC), arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(TextCodecTool, printsADosFileConvertedToUnicode)
{
    GLIMMER_REQUIRE_FIXTURES();
    const ToolResult r = runTool({QStringLiteral("--codepages"), QStringLiteral("866/1251"),
                                  QStringLiteral("--oem-to-ansi"), GLIMMER_FIXTURE("rusfaq_cp866.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral(">Содержание")));
}

TEST(TextCodecTool, reportsTheFormatAndWritesItBackByteForByte)
{
    GLIMMER_REQUIRE_FIXTURES();
    const QString in = GLIMMER_FIXTURE("dedication-9.0.ru_cp1251.txt");
    const ToolResult info =
        runTool({QStringLiteral("--ansi"), QStringLiteral("1251"), QStringLiteral("--info"), in});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    EXPECT_TRUE(info.out.startsWith("kind=text encoding=1251 bom=0 line-end=crlf")) << info.out.constData();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_EQ(
        runTool({QStringLiteral("--ansi"), QStringLiteral("1251"), QStringLiteral("--to-text"), out, in})
            .exitCode,
        0);
    // No encoding or line end was asked for in the second run, so equal bytes mean that code page
    // 1251 and the CRLF ends were both carried over from the input.
    EXPECT_EQ(readFileBytes(out), readFileBytes(in));
}

TEST(TextCodecTool, writesRtfAndPlainTextInAChosenCodePage)
{
    GLIMMER_REQUIRE_FIXTURES();
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("out.rtf"));
    ASSERT_EQ(runTool({QStringLiteral("--to-rtf"), rtf, GLIMMER_FIXTURE("Issue34_cp1251.rtf")}).exitCode, 0);
    const ToolResult text = runTool({rtf});
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(text.out).contains(QStringLiteral("У Х В А Л А")));

    const QString ansi = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_EQ(runTool({QStringLiteral("--to-text"), ansi, QStringLiteral("--encoding"),
                       QStringLiteral("1251"), QStringLiteral("--line-end"), QStringLiteral("crlf"), rtf})
                  .exitCode,
              0);
    // These are the CP1251 bytes of the heading checked above: D3 is У, D5 is Х, C2 is В. The
    // space after each one also ends its hex escape.
    EXPECT_TRUE(readFileBytes(ansi).startsWith("\xD3 \xD5 \xC2 \xC0 \xCB \xC0 \r\n"));

    // The Ukrainian letter I is not in CP866: the text is written as UTF-8 rather than lose it.
    const ToolResult dos = runTool(
        {QStringLiteral("--to-text"), ansi, QStringLiteral("--encoding"), QStringLiteral("866"), rtf});
    // Falling back to UTF-8 counts as success; only the message on the error stream tells of it.
    EXPECT_EQ(dos.exitCode, 0);
    EXPECT_TRUE(dos.err.contains("wrote UTF-8"));
    EXPECT_TRUE(QString::fromUtf8(readFileBytes(ansi)).contains(QStringLiteral("Б.І. Гулько")));
}

TEST(TextCodecTool, missingFileIsAnError)
{
    const ToolResult r = runTool({QStringLiteral("/nonexistent/file.txt")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Cannot open file /nonexistent/file.txt"));
}

} // namespace
