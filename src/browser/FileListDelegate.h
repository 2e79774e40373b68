#pragma once

#include <QStyledItemDelegate>

// Draws the file list's entries as usual and gives an entry whose name the list
// cuts short a tool tip with the whole name. Entries shown whole have none.
class FileListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // True when the entry's text does not fit the room the view gives it.
    bool isCut(const QStyleOptionViewItem &option, const QModelIndex &index, const QWidget *viewport) const;

    // Captions under icons wrap within the view's grid cell, not within the icon.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
