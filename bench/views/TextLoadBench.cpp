// Reading 1, 2, 4 and 8 MB of rich text and of plain text into a QTextDocument the
// way the text surface does, with the per-megabyte time of each size (it must stay
// flat: reading grows linearly), and plain text against QTextDocument::setPlainText
// of the same text in the same run.
#include "views/text/RtfReader.h"
#include "views/text/TextFile.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

constexpr int kMiB = 1024 * 1024;

// Paragraphs of prose in CP1251 with a few accented and Cyrillic letters per line.
QByteArray plainBytes(int bytes)
{
    const QByteArray line = "The quick brown fox jumps over the lazy dog \xcf\xf0\xe8\xe2\xe5\xf2 caf\xe9 1234567890.\r\n";
    QByteArray out;
    out.reserve(bytes + line.size());
    while (out.size() < bytes)
        out += line;
    out.truncate(bytes - 2);
    out += "\r\n";
    return out;
}

// A word-processor-like document: font and colour tables, paragraphs with bold,
// italic, colour and size changes, \'hh and \u escapes.
QByteArray rtfBytes(int bytes)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n";
    const QByteArray para = "\\pard\\ql\\f0\\fs20 Plain text and {\\b bold} and {\\i italic} words, "
                            "{\\cf1 red} and {\\cf2\\fs28 large blue} text, \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2, "
                            "caf\\u233?, and more ordinary words to make a line.\\par\n";
    out.reserve(bytes + para.size());
    while (out.size() < bytes - 1)
        out += para;
    out += "}";
    return out;
}

void BM_RtfRead(benchmark::State &state)
{
    const int mb = int(state.range(0));
    const QByteArray data = rtfBytes(mb * kMiB);
    const RtfReader reader(1251);
    for (auto _ : state) {
        QTextDocument doc;
        reader.read(data, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_RtfRead)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PlainTextLoad(benchmark::State &state)
{
    const int mb = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/text.txt");
    TextFile::writeBytes(path, plainBytes(mb * kMiB));
    for (auto _ : state) {
        QTextDocument doc;
        TextFile::loadPlain(path, doc, 1251);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * mb * kMiB);
}
BENCHMARK(BM_PlainTextLoad)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: the same text, already decoded, handed to setPlainText.
void BM_SetPlainTextReference(benchmark::State &state)
{
    const int mb = int(state.range(0));
    const QString text = QString::fromLatin1(plainBytes(mb * kMiB)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (auto _ : state) {
        QTextDocument doc;
        doc.setPlainText(text);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * mb * kMiB);
}
BENCHMARK(BM_SetPlainTextReference)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::benchmarkMain<QGuiApplication>(argc, argv);
}
