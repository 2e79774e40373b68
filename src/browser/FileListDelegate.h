#pragma once

#include <QStyledItemDelegate>

// Draws the file list's entries in the list's colours (the entry under the pointer in
// yellow, no focus frame around the current one) and gives an entry whose name the list
// cuts short a tool tip with the whole name. Entries shown whole have none.
class FileListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // True when the entry's text does not fit the room the view gives it.
    bool isCut(const QStyleOptionViewItem &option, const QModelIndex &index, const QWidget *viewport) const;

    // Captions under icons wrap within the view's grid cell, not within the icon.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
