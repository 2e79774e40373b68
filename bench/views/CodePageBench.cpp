// The code-page button on 10 MB of text, line by line in the document the way the
// surface holds it, against one plain table pass over the same bytes. The ratio
// of the two (target: at most 3) is what the line-by-line replacement costs.
#include "views/text/CodePage.h"
#include "views/text/CodePageConverter.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextDocument>

namespace {

constexpr int kBytes = 10 * 1024 * 1024;

// DOS (866) Cyrillic lines of 60 to 400 characters, the longest past the old 255.
QByteArray dosBytes()
{
    const QByteArray word = "\xAF\xE0\xA8\xA2\xA5\xE2 "; // "привет "
    QByteArray out;
    out.reserve(kBytes + 4096);
    for (int n = 0; out.size() < kBytes; ++n)
        out += word.repeated(8 + (n * 7) % 50) + "\r\n";
    out.truncate(kBytes);
    return out;
}

void BM_CodePageButton(benchmark::State &state)
{
    const CodePage ansi = *CodePage::byNumber(1251);
    const QString shown = ansi.decode(dosBytes()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const CodePageConverter converter(CodePagePair{866, 1251});
    for (auto _ : state) {
        state.PauseTiming();
        QTextDocument doc;
        doc.setPlainText(shown);
        state.ResumeTiming();
        converter.convertDocument(doc, CodePageConverter::Direction::OemToAnsi);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_CodePageButton)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: the bytes through one 256-entry table.
void BM_CodePageTablePass(benchmark::State &state)
{
    const QByteArray bytes = dosBytes();
    const CodePage oem = *CodePage::byNumber(866);
    for (auto _ : state) {
        const QString text = oem.decode(bytes);
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_CodePageTablePass)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::benchmarkMain<QGuiApplication>(argc, argv);
}
