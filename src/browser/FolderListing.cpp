/*
 * Produces the sorted contents of the file list for one folder. FolderListing::list splits what it
 * read into folders and files, filters them, sorts each group through NameCollation and joins the
 * two. NameCollation turns names into keys from the ASCII table, a collator or case-folded code
 * units, and sortByKeys orders entries by those keys, with caseTieBreak settling equal ones. The
 * collator is chosen once, on first need, and that state is shared between copies of a
 * NameCollation.
 */
#include "browser/FolderListing.h"

#include "browser/FileKinds.h"
#include "platform/fs/HiddenFiles.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <vector>

namespace
{

// Orders characters by (case-folded form, upper case after lower case, code unit); compared
// lexicographically this is a total order on strings that puts "alpha" before "Alpha".
int caseTieBreak(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ca = a[i], cb = b[i];
        if (ca == cb)
            continue;
        const QChar fa = ca.toCaseFolded(), fb = cb.toCaseFolded();
        if (fa != fb)
            return fa.unicode() < fb.unicode() ? -1 : 1;
        // A character that folding changes counts as upper case. For "alpha" and "Alpha" the first
        // pair folds alike and only the second changes, so the result is -1 and "alpha" comes
        // first.
        const bool upperA = fa != ca, upperB = fb != cb;
        if (upperA != upperB)
            return upperA ? 1 : -1;
        // Reached when two different characters fold to the same one and both change, such as "K"
        // and the Kelvin sign.
        return ca.unicode() < cb.unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Big-endian code units of the case-folded name, so that a byte comparison orders them.
QByteArray builtinKey(const QString &name)
{
    const QString folded = name.toCaseFolded();
    // Two bytes per code unit, high byte first: U+00E9 gives 00 E9 and U+0101 gives 01 01, which
    // compare in the right order. Low byte first would reverse them.
    QByteArray key(folded.size() * 2, Qt::Uninitialized);
    char *out = key.data();
    for (const QChar c : folded) {
        *out++ = char(c.unicode() >> 8);
        *out++ = char(c.unicode() & 0xff);
    }
    return key;
}

// Expects keys[i] to belong to entries[i]. It sorts indices, so the two stay matched without
// moving either during the sort.
template <typename Key> void sortByKeys(QList<ListEntry> &entries, const std::vector<Key> &keys)
{
    std::vector<qsizetype> order(entries.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Read through a const reference, so that indexing in the comparison does not take the list's
    // detaching, non-const operator.
    const QList<ListEntry> &names = entries;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = keys[a].compare(keys[b]);
        if (c != 0)
            return c < 0;
        return caseTieBreak(names[a].caption, names[b].caption) < 0;
    });
    QList<ListEntry> sorted;
    sorted.reserve(entries.size());
    // Each index occurs once in order, so no entry is moved from twice.
    for (const qsizetype i : order)
        sorted.append(std::move(entries[i]));
    entries = std::move(sorted);
}

// The primary order of the printable ASCII characters in the English collation, case
// folded: space and punctuation, symbols, digits, letters. A test compares it with the
// collator's.
constexpr char asciiOrder[] = " _-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$0123456789abcdefghijklmnopqrstuvwxyz";

struct AsciiRanks {
    unsigned char rank[128] = {}; // 0: not in the table
    constexpr AsciiRanks()
    {
        // Ranks start at 1 because 0 marks a missing character: space gets 1, "_" 2 and "-" 3.
        // Both cases of a letter share one rank, which leaves case to caseTieBreak.
        for (int i = 0; asciiOrder[i]; ++i) {
            rank[static_cast<unsigned char>(asciiOrder[i])] = static_cast<unsigned char>(i + 1);
            if (asciiOrder[i] >= 'a' && asciiOrder[i] <= 'z')
                rank[static_cast<unsigned char>(asciiOrder[i] - 'a' + 'A')] = static_cast<unsigned char>(i + 1);
        }
    }
};
constexpr AsciiRanks asciiRanks;

bool inAsciiTable(QStringView name)
{
    // The test against 128 must come first, as it keeps the index inside the rank array. An empty
    // name passes and gets an empty key.
    for (const QChar c : name)
        if (c.unicode() >= 128 || asciiRanks.rank[c.unicode()] == 0)
            return false;
    return true;
}

// Call it only for names that inAsciiTable accepts; it does not check the index itself.
QByteArray asciiKey(QStringView name)
{
    QByteArray key(name.size(), Qt::Uninitialized);
    char *out = key.data();
    for (const QChar c : name)
        *out++ = char(asciiRanks.rank[c.unicode()]);
    return key;
}

bool tableOrderApplies(const QLocale &locale)
{
#ifdef GLIMMER_QT_ICU
    return locale.language() == QLocale::English || locale.language() == QLocale::C;
#else
    Q_UNUSED(locale);
    return false; // another collation back end orders punctuation its own way
#endif
}

bool tryCollator(const QLocale &locale, QCollator &out)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    // The sort keys and the direct comparison must agree: sorting uses the one, compare() the other.
    auto cmp = [&](const char *a, const char *b) {
        const QString sa = QString::fromLatin1(a), sb = QString::fromLatin1(b);
        const int byKey = sign(collator.sortKey(sa).compare(collator.sortKey(sb)));
        const int direct = sign(collator.compare(sa, sb));
        // 2 stands for disagreement and fails both the "== 0" and the "< 0" tests below.
        return byKey == direct ? direct : 2;
    };
    // Plain code-point order fails here, for instance at "a.txt" before "B.txt", since "B" is 0x42
    // and "a" is 0x61.
    const bool ok = cmp("alpha", "Alpha") == 0 && cmp("A.txt", "a.txt") == 0 && cmp("A.txt", "b.txt") < 0 &&
                    cmp("a.txt", "B.txt") < 0 && cmp("b.txt", "c.txt") < 0 && cmp("Alpha", "beta") < 0 &&
                    cmp("Alpha", "alphb") < 0 && cmp("beta", "Gamma") < 0;
    if (ok)
        out = collator;
    return ok;
}

} // namespace

// Kept behind a shared_ptr because a once_flag cannot be copied, while NameCollation can.
struct NameCollation::Lazy {
    QList<QLocale> candidates;
    std::once_flag once;
    QCollator collator;
    bool useCollator = false;
};

NameCollation::NameCollation() : m_lazy(std::make_shared<Lazy>())
{
    const QLocale system = QLocale::system().collation();
    if (system.language() != QLocale::C)
        m_lazy->candidates.append(system);
    m_lazy->candidates.append(QLocale(QLocale::English, QLocale::UnitedStates));
    m_asciiTable = tableOrderApplies(system);
}

NameCollation::NameCollation(const QLocale &locale) : m_lazy(std::make_shared<Lazy>())
{
    m_lazy->candidates = {locale, QLocale(QLocale::English, QLocale::UnitedStates)};
    m_asciiTable = tableOrderApplies(locale);
}

// Leaves m_lazy null and m_asciiTable false, so compare and sort fall through to builtinKey.
NameCollation::NameCollation(BuiltinTag)
{
}

NameCollation NameCollation::builtin()
{
    return NameCollation(BuiltinTag{});
}

const NameCollation::Lazy &NameCollation::collatorState() const
{
    // Needs a non-null m_lazy, which the callers check. The first candidate to pass wins; if none
    // does, useCollator stays false. Copies used from several threads wait here for the one
    // choice.
    std::call_once(m_lazy->once, [lazy = m_lazy.get()] {
        for (const QLocale &locale : std::as_const(lazy->candidates))
            if ((lazy->useCollator = tryCollator(locale, lazy->collator)))
                break;
    });
    return *m_lazy;
}

bool NameCollation::usesCollator() const
{
    return m_lazy && collatorState().useCollator;
}

const QCollator &NameCollation::collator() const
{
    static const QCollator none;
    return m_lazy ? collatorState().collator : none;
}

int NameCollation::compare(const QString &a, const QString &b) const
{
    int c = 0;
    // Tested before usesCollator(), which would create the collator. That call must in turn come
    // before m_lazy->collator is used, because it both checks for null and fills the state.
    if (m_asciiTable && inAsciiTable(a) && inAsciiTable(b))
        c = asciiKey(a).compare(asciiKey(b));
    else if (usesCollator())
        c = m_lazy->collator.compare(a, b);
    else
        c = builtinKey(a).compare(builtinKey(b));
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Gives 0 only for identical strings.
    return caseTieBreak(a, b);
}

void NameCollation::sort(QList<ListEntry> &entries) const
{
    if (entries.size() < 2)
        return;
    // One name outside the table, such as "é.txt", sends the whole list to the next branch, as
    // keys of different kinds cannot be compared with each other.
    if (m_asciiTable && std::all_of(entries.cbegin(), entries.cend(),
                                    [](const ListEntry &e) { return inAsciiTable(e.caption); })) {
        std::vector<QByteArray> keys;
        keys.reserve(entries.size());
        for (const ListEntry &e : std::as_const(entries))
            keys.push_back(asciiKey(e.caption));
        sortByKeys(entries, keys);
    } else if (usesCollator()) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(entries.size());
        for (const ListEntry &e : std::as_const(entries))
            keys.push_back(m_lazy->collator.sortKey(e.caption));
        sortByKeys(entries, keys);
    } else {
        std::vector<QByteArray> keys;
        keys.reserve(entries.size());
        for (const ListEntry &e : std::as_const(entries))
            keys.push_back(builtinKey(e.caption));
        sortByKeys(entries, keys);
    }
}

QList<ListEntry> FolderListing::list(const QString &folder, int show_kind) const
{
    QList<FolderEntry> read;
    if (!m_folders->readFolder(folder, read))
        return {};

    QList<ListEntry> folders, files;
    bool hasHiddenList = false;
    for (FolderEntry &e : read) {
        if (HiddenFiles::isDotName(e.name)) {
            // Noted before the name is skipped, so hiddenNames is asked only when the folder holds
            // such a file; a folder of that name does not count.
            hasHiddenList = hasHiddenList || (!e.isFolder && e.name == QLatin1String(HiddenFiles::listName));
            continue;
        }
        if (e.isFolder) {
            folders.append(ListEntry{std::move(e.name), KindFolder});
            continue;
        }
        // Must be worked out before e.name is moved into the entry.
        const int kind = fileKind(e.name);
        if (show_kind == ShowAllKinds || kind == show_kind)
            files.append(ListEntry{std::move(e.name), kind});
    }
    read.clear();

    // Hidden folders stay listed; only files honour the list.
    if (hasHiddenList && !files.isEmpty()) {
        const QSet<QString> hidden = m_folders->hiddenNames(folder);
        if (!hidden.isEmpty())
            files.removeIf([&](const ListEntry &e) { return hidden.contains(e.caption); });
    }

    // Sorted separately and after filtering, so dropped names cost no keys and a folder "zeta"
    // still precedes a file "alpha.txt".
    m_collation.sort(folders);
    m_collation.sort(files);
    folders.append(std::move(files));
    return folders;
}
