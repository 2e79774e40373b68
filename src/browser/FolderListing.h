#pragma once

#include "platform/fs/FolderAccess.h"

#include <QCollator>
#include <QList>
#include <QString>

#include <memory>

class QLocale;

// One line of the file list: the bare name shown and its file kind (the icon index).
struct ListEntry {
    QString caption;
    int kind = 1;
};

// The order of names in the file list, built on the locale's collation:
//  - names compare alphabetically first, without regard to case (the collator's
//    case-insensitive sort key, computed once per name);
//  - names that differ only in case put the lower-case form first (alpha, Alpha, beta);
//  - what still compares equal is ordered by code units, so the order never depends on
//    the order in which the file system returned the names.
// Together this is the locale's case-sensitive order with lower case first, which folders
// need; for files, which sort ignoring case, the last two rules are the tie-break. The case
// rule is ours rather than the collator's because some locales (Danish) put upper case
// first. The tie-breaks only run on equal keys.
//
// Whether a collator gives the alphabetical, case-blind part is checked, not assumed: with
// the "C" locale Qt's ICU-based collator compares code points ("Alpha" before "beta" before
// "alpha") and its case-insensitive sort keys keep case; a Qt built on the POSIX collation
// backend ignores the case setting. A collator that fails the check is replaced by the next
// candidate: the system locale, then English (United States), then keys of our own
// (case-folded code units, no locale rules).
//
// The collator is made when a name first needs it. In English (and the "C" locale, which
// falls back to it) names of printable ASCII characters alone are ordered by a table of
// the collator's own primary order for those characters instead, which gives the same
// order without loading the collation data: most folders never need the collator.
class NameCollation
{
public:
    NameCollation(); // the system locale's collation
    explicit NameCollation(const QLocale &locale);
    static NameCollation builtin();

    // Whether names that need a collator get one (rather than the built-in keys).
    bool usesCollator() const;
    // The case-insensitive collator the keys come from (meaningless when !usesCollator()).
    const QCollator &collator() const;
    // Whether printable-ASCII names are ordered by the table rather than the collator.
    bool ordersAsciiByTable() const { return m_asciiTable; }

    int compare(const QString &a, const QString &b) const;
    void sort(QList<ListEntry> &entries) const;

private:
    struct BuiltinTag {
    };
    explicit NameCollation(BuiltinTag);
    struct Lazy; // the collator, made on first use; shared by copies
    const Lazy &collatorState() const;

    std::shared_ptr<Lazy> m_lazy; // null: built-in keys only
    bool m_asciiTable = false;
};

// Lists a folder the way the file list shows it: first its sub-folders, then its files.
// Names starting with "." are left out, and so are files (not folders) named in the folder's
// `.hidden` file. `show_kind` (a file kind, or ShowAllKinds) filters files only. A folder
// that cannot be read gives an empty list. The folder is read once, through `folders`,
// which must outlive the listing.
class FolderListing
{
public:
    explicit FolderListing(const FolderSource &folders, const NameCollation &collation = NameCollation())
        : m_folders(&folders), m_collation(collation)
    {
    }

    // `folder` is a full path ending in "/".
    QList<ListEntry> list(const QString &folder, int show_kind) const;

    const NameCollation &collation() const { return m_collation; }

private:
    const FolderSource *m_folders;
    NameCollation m_collation;
};
