#pragma once

#include "browser/FolderListing.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QList>

// The entries of the file list: a folder listing, the top-level view or the history, each a
// plain list of {caption, kind}. The whole list is replaced in one reset, so a view with
// uniform item sizes lays out 100,000 entries without asking for each one.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1 };

    explicit FileListModel(QObject *parent = nullptr);

    // Icons indexed by file kind; a kind without an icon (or a null one) shows none.
    void setIcons(const QList<QIcon> &icons);
    const QList<QIcon> &icons() const { return m_icons; }

    void setEntries(QList<ListEntry> entries);
    void clear() { setEntries({}); }
    const QList<ListEntry> &entries() const { return m_entries; }
    const ListEntry &entry(int row) const { return m_entries.at(row); }
    // Counts the calls of setEntries, so that a listing made elsewhere can tell whether the
    // list was replaced while it was being made.
    quint64 generation() const { return m_generation; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ListEntry> m_entries;
    QList<QIcon> m_icons;
    quint64 m_generation = 0;
};
