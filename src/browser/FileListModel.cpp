/*
 * Serves the file list's rows to a view from a plain list that is replaced as a whole. setEntries
 * swaps the list inside a model reset, and rowCount and data read from it afterwards. An entry
 * holds just its kind, which data uses as an index into the icon list, so new icons need a repaint
 * and no new entries.
 */
#include "browser/FileListModel.h"

#include "core/FileName.h"

FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent)
{
}

void FileListModel::setIcons(const QList<QIcon> &icons)
{
    m_icons = icons;
    // With no rows there is no valid index range to report.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {Qt::DecorationRole});
}

void FileListModel::setEntries(QList<ListEntry> entries)
{
    beginResetModel();
    // Raised before endResetModel, so a slot run by the reset already sees the new count.
    ++m_generation;
    m_entries = std::move(entries);
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= m_entries.size())
        return QVariant();
    const ListEntry &e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // Bytes of the name that are not UTF-8 show as replacement characters; the entry
        // keeps them, so it opens by the name on disk.
        return FileName::shown(e.caption);
    case Qt::EditRole:
        return e.caption;
    case Qt::DecorationRole:
        if (e.kind >= 0 && e.kind < m_icons.size() && !m_icons.at(e.kind).isNull())
            return m_icons.at(e.kind);
        return QVariant();
    case KindRole:
        return e.kind;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(KindRole, "kind");
    return names;
}
