#include "browser/FileListDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QListView>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace
{

// The cell a caption under an icon may fill: the view's grid less its spacing.
QStyleOptionViewItem inGridCell(const QStyleOptionViewItem &option)
{
    QStyleOptionViewItem opt = option;
    const auto *view = qobject_cast<const QListView *>(option.widget);
    if (view && view->viewMode() == QListView::IconMode && view->gridSize().isValid())
        opt.rect = QRect(QPoint(), view->gridSize() - QSize(2 * view->spacing(), 2 * view->spacing()));
    return opt;
}

} // namespace

QSize FileListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(inGridCell(option), index);
}

bool FileListDelegate::isCut(const QStyleOptionViewItem &option, const QModelIndex &index,
                             const QWidget *viewport) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.text.isEmpty())
        return false;
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    // The room is the item's cell, and no more than the viewport shows of it.
    QRect room = opt.rect;
    if (viewport)
        room = room.intersected(viewport->rect());
    opt.rect = room;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // Leave the style's own text margin on each side, as it does when it draws.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const int width = textRect.width() - 2 * margin;
    const QFontMetrics metrics(opt.font);
    if (!opt.features.testFlag(QStyleOptionViewItem::WrapText))
        return metrics.horizontalAdvance(opt.text) > width;
    // Wrapped at word boundaries, laid out as the style lays it out: cut when a
    // word is wider than the line, or the lines need more height than there is.
    QTextLayout layout(opt.text, opt.font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest > width || height > textRect.height() + 0.5;
}

void FileListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    opt.state &= ~QStyle::State_HasFocus;
    if ((opt.state & QStyle::State_MouseOver) && !(opt.state & QStyle::State_Selected))
        opt.palette.setColor(QPalette::Text, QColor(0xff, 0xff, 0x80));
    QStyledItemDelegate::paint(painter, opt, index);
}

bool FileListDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (isCut(option, index, view ? view->viewport() : nullptr)) {
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view,
                           view->visualRect(index));
    } else {
        QToolTip::hideText();
    }
    return true;
}
