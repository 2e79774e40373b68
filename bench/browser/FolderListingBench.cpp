// Listing a folder of 100,000 files for the file list, against the floor it cannot beat:
// reading the folder plus sorting the names on precomputed collation keys, with the same
// collator. Both run on the same folder in the same process; the ratio is what counts.

#include "browser/FileListModel.h"
#include "browser/FolderListing.h"
#include "platform/fs/LinuxFolders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// With the 300 folders, the 50 dot files and the `.hidden` list itself, the folder holds 100,351
// entries.
constexpr int fileCount = 100000;
constexpr int folderCount = 300;
constexpr int dotFileCount = 50;
// Must not exceed fileCount: the constructor divides one by the other to get its step, 100000 /
// 1000 = 100, and a step of 0 could not be used with the modulo there.
constexpr int hiddenListed = 1000;

// A folder that looks like a long-lived download or camera folder: mixed case, digits,
// blanks and non-ASCII letters, every file kind, some sub-folders and a `.hidden` list.
class BigFolder
{
public:
    BigFolder() : m_tmp(QDir::tempPath() + QStringLiteral("/glimmer-bench-XXXXXX"))
    {
        if (!m_tmp.isValid()) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            std::exit(2);
        }
        m_path = m_tmp.path() + QStringLiteral("/");
        static const char *const stems[] = {
            "IMG_",    "DSC",    "Holiday ", "report-",           "Scan ",          "invoice_", "page",
            "setup",   "Readme", "notes ",   "R\u00e9sum\u00e9 ", "\u00dcbersicht", "photo",    "Track ",
            "backup.", "Data_",  "x",        "Letter to Anna "};
        static const char *const exts[] = {".jpg", ".JPG",     ".jpeg",   ".png",  ".gif", ".bmp",
                                           ".txt", ".TXT",     ".pdf",    ".html", ".htm", ".exe",
                                           ".lnk", ".desktop", ".tar.gz", ".rtf",  ".doc", ".mp3",
                                           "",     ".tga",     ".pcx",    ".ico",  ".asp", ".cpp"};
        // The fixed seed gives the same names on every run. Each name formatting draws at most one
        // number in its argument list, so the order in which arguments are evaluated cannot change
        // the sequence.
        std::mt19937 rng(20240601);
        const QByteArray base = QFile::encodeName(m_path);
        QByteArray hidden;
        for (int i = 0; i < fileCount; ++i) {
            const char *stem = stems[rng() % std::size(stems)];
            const char *ext = exts[rng() % std::size(exts)];
            char name[256];
            // Three shapes of name, for example for i = 42: "IMG_00042.jpg", "Scan 42 (3).pdf" and
            // "1999-page42.txt". The index is part of each one, which keeps all names different;
            // create() would open an existing file again without complaint, and the folder would
            // end up with fewer files.
            switch (rng() % 3) {
            case 0:
                std::snprintf(name, sizeof name, "%s%05d%s", stem, i, ext);
                break;
            case 1:
                std::snprintf(name, sizeof name, "%s%d (%u)%s", stem, i, unsigned(rng() % 9 + 1), ext);
                break;
            default:
                std::snprintf(name, sizeof name, "%u-%s%d%s", unsigned(rng() % 2030), stem, i, ext);
                break;
            }
            create(base + name, false);
            // Every 100th file, from 0 to 99900, goes on the list, one name to a line: 1,000
            // names.
            if (i % (fileCount / hiddenListed) == 0)
                hidden += QByteArray(name) + '\n';
        }
        // Even numbers get "album", odd ones "Album". A plain byte order would put all the
        // capitals first, so the collation has real work to do here.
        for (int i = 0; i < folderCount; ++i)
            create(base + QByteArray(i % 2 ? "Album " : "album ") + QByteArray::number(i), true);
        for (int i = 0; i < dotFileCount; ++i)
            create(base + ".config" + QByteArray::number(i), false);
        // Written last because its text is gathered while the files are created. The local QFile
        // is flushed and closed when the constructor returns, before anything lists the folder.
        QFile list(m_path + QStringLiteral(".hidden"));
        if (!list.open(QIODevice::WriteOnly) || list.write(hidden) != hidden.size()) {
            std::fprintf(stderr, "cannot write the .hidden list\n");
            std::exit(2);
        }
    }

    const QString &path() const { return m_path; }

private:
    static void create(const QByteArray &path, bool folder)
    {
        // One test covers both kinds: a failed open gives -1, and close(-1) fails in turn. The
        // files stay empty, as only their names matter here.
        if (folder ? mkdir(path.constData(), 0755) != 0
                   : close(open(path.constData(), O_CREAT | O_WRONLY, 0644)) != 0) {
            std::fprintf(stderr, "cannot create %s\n", path.constData());
            std::exit(2);
        }
    }

    // Owns the folder on disk and removes it with everything in it when destroyed.
    QTemporaryDir m_tmp;
    // Ends in a slash, so file names can be appended directly.
    QString m_path;
};

const BigFolder &bigFolder()
{
    // Built on the first call and kept until the program exits. main makes that call before the
    // benchmarks run, so creating the files is never part of a measured time.
    static const BigFolder folder;
    return folder;
}

// Computes one key per name up front, then sorts positions instead of the names, so that the sort
// itself only compares finished keys and moves integers. For b, a, c the order becomes 1, 0, 2 and
// the result a, b, c.
void sortOnKeys(const QCollator &collator, QStringList &names)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    // The const view keeps the loop from detaching a shared list. Keys are stored in the order of
    // the names, so a position is valid for both.
    for (const QString &n : std::as_const(names))
        keys.push_back(collator.sortKey(n));
    std::vector<qsizetype> order(names.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });
    QStringList sorted;
    sorted.reserve(names.size());
    // The order holds each position exactly once, so every string is moved out a single time and
    // none is read after its move.
    for (const qsizetype i : order)
        sorted.append(std::move(names[i]));
    names = std::move(sorted);
}

void BM_FillFileList(benchmark::State &state)
{
    const QString path = bigFolder().path();
    // The model outlives the passes, so from the second pass on the time includes replacing the
    // entries of the pass before.
    FileListModel model;
    const LinuxFolders disk{};
    for (auto _ : state) {
        const FolderListing listing(disk);
        model.setEntries(listing.list(path, 6));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["entries"] = model.rowCount();
}

void BM_ReaddirPlusKeySort(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(bigFolder().path());
    // Taken once, outside the timed loop: the floor pays for making keys and comparing them, not
    // for setting up a collator.
    const QCollator collator = NameCollation().collator();
    qsizetype count = 0;
    for (auto _ : state) {
        QStringList names;
        DIR *dir = opendir(path.constData());
        // The entry may be overwritten by the next readdir, so the name is copied at once. "." and
        // ".." are not filtered out, which makes this count 100,353, two more than the
        // QDirIterator variant.
        while (const dirent *d = readdir(dir))
            names.append(QString::fromLocal8Bit(d->d_name, qsizetype(std::strlen(d->d_name))));
        closedir(dir);
        sortOnKeys(collator, names);
        count = names.size();
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["entries"] = double(count);
}

void BM_QDirIteratorPlusKeySort(benchmark::State &state)
{
    const QString path = bigFolder().path();
    const QCollator collator = NameCollation().collator();
    qsizetype count = 0;
    for (auto _ : state) {
        QStringList names;
        // Hidden is needed to get the dot files, which plain readdir returns as well. The iterator
        // gives no sorted order, so the same key sort follows.
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            names.append(it.fileName());
        }
        sortOnKeys(collator, names);
        count = names.size();
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["entries"] = double(count);
}

// The repetitions are what produce a median at all; without them MedianReporter would find no
// aggregate and the summary would be left out. The unit matters too, since the summary prints the
// stored figures as milliseconds.
BENCHMARK(BM_FillFileList)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReaddirPlusKeySort)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_QDirIteratorPlusKeySort)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Keeps the median real time of each benchmark for the summary.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    // Colour only on a terminal, so redirected output carries no escape codes.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The base class still prints the usual table; the medians are picked up in addition.
        ConsoleReporter::ReportRuns(runs);
        // The function name comes without suffixes such as the repetition count, so main can look
        // the medians up by the plain benchmark name.
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::fprintf(stderr, "creating %d files in a temporary folder...\n", fileCount);
    const NameCollation collation;
    // The call to bigFolder() in these arguments is what creates the folder, hence the message
    // before it. Both go to stderr, which leaves stdout to the results.
    std::fprintf(stderr, "folder %s, collation %s\n", qPrintable(bigFolder().path()),
                 collation.usesCollator() ? qPrintable(collation.collator().locale().name())
                                          : "built-in keys");

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto fill = reporter.medians.find("BM_FillFileList");
    const auto floor = reporter.medians.find("BM_ReaddirPlusKeySort");
    // A benchmark filter on the command line may have left one of the two out; then there is no
    // ratio to print.
    if (fill != reporter.medians.end() && floor != reporter.medians.end() && floor->second > 0) {
        // For example, 300 ms against a floor of 200 ms gives 1.50.
        const double ratio = fill->second / floor->second;
        std::printf(
            "\nFillFileList listing: %.1f ms   readdir + key sort: %.1f ms   ratio %.2f (target <= 2.00)\n",
            fill->second, floor->second, ratio);
        const auto qdir = reporter.medians.find("BM_QDirIteratorPlusKeySort");
        if (qdir != reporter.medians.end())
            std::printf("QDirIterator + key sort: %.1f ms   ratio %.2f\n", qdir->second,
                        fill->second / qdir->second);
    }
    return 0;
}
