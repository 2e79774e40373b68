/*
 * Tests a flat list model that serves a caption, a kind and an icon for each row, where the kind
 * is the index into the icon list. Entries and icons are set by separate calls in either order:
 * new entries arrive as one model reset, new icons as one dataChanged over the rows. QSignalSpy
 * objects count those signals from their own construction on, so they are created after the set-up
 * calls that must not be counted.
 */
#include <gtest/gtest.h>

#include "browser/FileKinds.h"
#include "browser/FileListModel.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>

namespace
{

QIcon solidIcon(Qt::GlobalColor colour)
{
    // Each call builds a new pixmap, so the icons have distinct cache keys and a test can tell
    // which one the model returned.
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QList<ListEntry> sampleEntries()
{
    // After row 0 no row number equals its kind, so a model that looked up icons by row would be
    // caught.
    return {{"docs", KindFolder},
            {"a.jpg", KindPicture},
            {"b.txt", KindOther},
            {"odd", 4},
            {"run.exe", KindProgram}};
}

} // namespace

TEST(FileListModel, ReplacesItsEntriesInOneReset)
{
    FileListModel model;
    model.setEntries(sampleEntries());
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    QList<ListEntry> many;
    for (int i = 0; i < 5000; ++i)
        many.append(ListEntry{QStringLiteral("f%1.gif").arg(i), KindPicture});
    model.setEntries(many);
    EXPECT_EQ(aboutToReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(model.rowCount(), 5000);
    EXPECT_EQ(model.data(model.index(4999)).toString(), QStringLiteral("f4999.gif"));

    model.clear();
    // The spy has been counting since before the 5000 entries were set, so this is that reset plus
    // the one from clear.
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(model.rowCount(), 0);
    // With no rows, index(0) is itself invalid, and data must answer it with an invalid QVariant.
    EXPECT_FALSE(model.data(model.index(0)).isValid());
}

TEST(FileListModel, GivesCaptionKindAndTheIconOfTheKind)
{
    FileListModel model;
    // The position in this list is the kind, so a picture (2) gets green. Slot 4 holds a null
    // icon, which the model reports as no decoration, hence the -1 for "odd" below.
    const QList<QIcon> icons{
        solidIcon(Qt::yellow),    solidIcon(Qt::blue), solidIcon(Qt::green), solidIcon(Qt::red), QIcon(),
        solidIcon(Qt::darkYellow)};
    model.setIcons(icons);
    model.setEntries(sampleEntries());

    const struct {
        int row;
        const char *caption;
        int kind;
        int icon;
    } rows[] = {
        {0, "docs", KindFolder, 0}, {1, "a.jpg", KindPicture, 2},   {2, "b.txt", KindOther, 1},
        {3, "odd", 4, -1},          {4, "run.exe", KindProgram, 5},
    };
    for (const auto &r : rows) {
        const QModelIndex i = model.index(r.row);
        EXPECT_EQ(model.data(i, Qt::DisplayRole).toString(), QString::fromUtf8(r.caption));
        EXPECT_EQ(model.data(i, FileListModel::KindRole).toInt(), r.kind);
        const QVariant decoration = model.data(i, Qt::DecorationRole);
        if (r.icon < 0) {
            EXPECT_FALSE(decoration.isValid()) << r.caption;
        } else {
            ASSERT_TRUE(decoration.canConvert<QIcon>()) << r.caption;
            EXPECT_EQ(decoration.value<QIcon>().cacheKey(), icons[r.icon].cacheKey()) << r.caption;
        }
    }
    EXPECT_EQ(model.roleNames().value(FileListModel::KindRole), QByteArray("kind"));
    EXPECT_EQ(model.rowCount(model.index(0)), 0); // a flat list
}

TEST(FileListModel, NewIconsRepaintEveryRowAndUnknownKindsStayBlank)
{
    FileListModel model;
    model.setEntries(sampleEntries());
    EXPECT_FALSE(model.data(model.index(1), Qt::DecorationRole).isValid()); // no icons handed in yet

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setIcons({solidIcon(Qt::yellow), solidIcon(Qt::blue), solidIcon(Qt::green)});
    ASSERT_EQ(changed.count(), 1);
    // The first two signal arguments are the top-left and bottom-right indexes, so rows 0 to 4
    // span all five entries.
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 4);
    EXPECT_TRUE(model.data(model.index(1), Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.data(model.index(4), Qt::DecorationRole).isValid()); // kind 5 beyond the set
}
