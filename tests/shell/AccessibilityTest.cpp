// The window as a screen reader sees it: every control that can be used has a
// name and a role, the zones of a map are children of the picture surface, and
// focus that moves without a widget taking it is announced.
#include "WindowTestBase.h"

#include "maps/ZoneFocus.h"
#include "picture/surface/PictureSurface.h"
#include "shell/KeyboardController.h"
#include "shell/StripFocus.h"
#include "shell/controls/Controls.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <ostream>
#include <set>

namespace
{

// Judges by the role alone. collect() walks through containers and plain text as well, but does
// not report them, so they may go without a name. Links are in the set, so the zones of a map are
// reported.
bool interactive(QAccessible::Role role)
{
    static const std::set<QAccessible::Role> roles{
        QAccessible::Button,     QAccessible::PushButton, QAccessible::CheckBox,   QAccessible::RadioButton,
        QAccessible::Link,       QAccessible::EditableText, QAccessible::List,    QAccessible::ListItem,
        QAccessible::Slider,     QAccessible::ComboBox,   QAccessible::Graphic,    QAccessible::ButtonMenu,
        QAccessible::ButtonDropDown};
    return roles.count(role) != 0;
}

// Every interface under root that is shown and can be used, with the path that leads to it.
void collect(QAccessibleInterface *iface, const QString &path, QList<std::pair<QString, QAccessibleInterface *>> &out,
             int depth = 0)
{
    // An invisible interface ends the walk for everything below it, so controls on hidden panels
    // are not reported. The root has depth 0; the limit stops the recursion should an interface
    // lead back to one of its ancestors.
    if (!iface || !iface->isValid() || depth > 30 || iface->state().invisible)
        return;
    // The path names each step by object name and hexadecimal role, so a failure can be traced to
    // its control. The picture surface gives "/Image1:28", Graphic being 0x28, and an interface
    // with no object behind it gives "#".
    const QString here = path + u'/' + (iface->object() ? iface->object()->objectName() : QStringLiteral("#")) +
                         u':' + QString::number(int(iface->role()), 16);
    if (interactive(iface->role()))
        out.append({here, iface});
    // The walk goes on below a control that was itself reported, because the zones hang under the
    // picture, which is a Graphic.
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), here, out, depth + 1);
}

// Builds the nineteen lines that describe one zone in a HIM file. They are told apart by position,
// so the empty and fixed ones must stay in place: the rectangle comes first, the command is fifth
// and the text seventh.
QStringList record(const QRect &r, const QString &command, const QString &text)
{
    return {QString::number(r.x()), QString::number(r.y()), QString::number(r.width()), QString::number(r.height()),
            command, "", text, "b0", "", "", "MS Sans Serif", "8", "n", "0", "255", "0", "0", "0", "0"};
}

// Gives each test an open window that shows a.bmp with a map of three zones. b.bmp lies beside it
// without a map, as the target of one of them.
struct AccessibilityTest : WindowTest {
    QString folder = tmp.path() + QStringLiteral("/files/");
    std::unique_ptr<TForm1> f;

    // The order matters: pictures, map and settings are written before open() makes the window,
    // and the window must be active before a test sends keys, as there would be no focus widget to
    // take them.
    void SetUp() override
    {
        QDir().mkpath(folder);
        QImage img(200, 100, QImage::Format_RGB32);
        img.fill(Qt::white);
        ASSERT_TRUE(img.save(folder + QStringLiteral("a.bmp"), "BMP"));
        ASSERT_TRUE(img.save(folder + QStringLiteral("b.bmp"), "BMP"));
        QStringList lines{"1", "10", "20", "200", "100", "0", "", "", ""};
        lines += record(QRect(120, 5, 40, 30), folder + QStringLiteral("b.bmp"), QStringLiteral("To B"));
        lines += record(QRect(5, 5, 20, 20), QStringLiteral("about"), QStringLiteral("About this"));
        lines += record(QRect(5, 60, 20, 20), QStringLiteral("/opt/tool.exe"), QString());
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += l.toUtf8() + "\r\n";
        writeFileBytes(folder + QStringLiteral("a.him"), bytes);
        store(R"({"width": 800, "height": 600, "top": 0, "left": 0, "toolbar": 1})");
        f = open();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->st.cur_path = folder;
        f->FillFileList();
        f->st.cur_file = QStringLiteral("a.bmp");
        f->ShowFile();
    }

    void TearDown() override
    {
        EXPECT_TRUE(dialogs.allAnswered());
    }

    // The key goes to whatever has the focus at that moment, so after a Tab that moved the focus
    // the next key reaches the new widget. Some widget must have the focus.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
    }
};

TEST_F(AccessibilityTest, NoControlThatCanBeUsedIsUnnamed)
{
    // With the map editor on, its tools are shown too.
    f->mapEditor->but_workClick();
    QList<std::pair<QString, QAccessibleInterface *>> found;
    collect(QAccessible::queryAccessibleInterface(f.get()), QString(), found);
    // Without this bound the loop below would pass on a walk that found nothing.
    ASSERT_GT(found.size(), 30);
    for (const auto &[path, iface] : found)
        EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty()) << path.toStdString();

    // Every button of the window, shown or not, and every hot spot.
    for (QToolButton *b : f->findChildren<QToolButton *>()) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << b->objectName().toStdString() << " in " << b->parentWidget()->objectName().toStdString();
        // ButtonMenu and ButtonDropDown count as interactive above, but a tool button that reports
        // one of them fails here.
        EXPECT_TRUE(iface->role() == QAccessible::Button || iface->role() == QAccessible::PushButton ||
                    iface->role() == QAccessible::CheckBox)
            << b->objectName().toStdString();
    }
    const struct {
        const char *name;
        const char *text;
    } named[] = {{"but_newzone", "New zone"}, {"but_delzone", "Delete HIM-file"}, {"b_icopy", "Copy to clipboard"},
                 {"but_work", "Edit HIM-file"}, {"b_zoomfit", "Zoom to Fit"}};
    for (const auto &n : named)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(f->findChild<QToolButton *>(QString::fromLatin1(n.name)))
                      ->text(QAccessible::Name),
                  QString::fromLatin1(n.text))
            << "the documented hint before the caption: " << n.name;
    int spots = 0;
    for (ClickLabel *l : f->findChildren<ClickLabel *>()) {
        // The pointing-hand cursor marks a label as a hot spot; the others are plain captions and
        // need no action.
        if (l->cursor().shape() != Qt::PointingHandCursor)
            continue;
        ++spots;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(l);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << l->objectName().toStdString();
        EXPECT_TRUE(iface->role() == QAccessible::Button || iface->role() == QAccessible::Link)
            << l->objectName().toStdString() << " role " << int(iface->role());
        ASSERT_NE(iface->actionInterface(), nullptr);
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    EXPECT_GE(spots, 14);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f->chrome->Label10)->text(QAccessible::Name),
              QStringLiteral("Top level"));
    // Pressing a hot spot through the interface is its click.
    QAccessible::queryAccessibleInterface(f->chrome->Label10)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(f->fileList->topLevelShown());
}

TEST_F(AccessibilityTest, ZonesAreChildrenOfThePictureWithTheirTexts)
{
    QAccessibleInterface *surface = QAccessible::queryAccessibleInterface(f->Image1);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->role(), QAccessible::Graphic);
    EXPECT_EQ(surface->text(QAccessible::Name), QStringLiteral("Picture a.bmp"));
    ASSERT_EQ(surface->childCount(), 3);
    // The expected order goes by row, then from left to right: (5, 5) comes before (120, 5), and
    // (5, 60) is last, though the map file lists "To B" first. The zone without a text is named
    // from its command, "/opt/tool.exe" giving "tool.exe".
    const struct {
        const char *name;
        QRect zone; // surface pixels
    } zones[] = {{"About this", {5, 5, 20, 20}}, {"To B", {120, 5, 40, 30}}, {"tool.exe", {5, 60, 20, 20}}};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *zone = surface->child(i);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->text(QAccessible::Name), QString::fromLatin1(zones[i].name)) << "reading order";
        EXPECT_EQ(zone->role(), QAccessible::Link);
        EXPECT_EQ(zone->parent(), surface);
        EXPECT_EQ(surface->indexOfChild(zone), i);
        // rect() is in screen coordinates, so the corner is mapped from the surface while the size
        // stays as it is. The next check goes the opposite way, from a point on the screen to the
        // child.
        EXPECT_EQ(zone->rect(), QRect(f->Image1->mapToGlobal(zones[i].zone.topLeft()), zones[i].zone.size()));
        EXPECT_EQ(surface->childAt(zone->rect().center().x(), zone->rect().center().y()), zone);
    }
    // The walk of the accessible tree reaches the zones from the window.
    QList<std::pair<QString, QAccessibleInterface *>> found;
    collect(QAccessible::queryAccessibleInterface(f.get()), QString(), found);
    int zonesFound = 0;
    // Each comparison adds 0 or 1. The path keeps out any links elsewhere in the window, which
    // collect() reports too.
    for (const auto &[path, iface] : found)
        zonesFound += path.contains(QLatin1String("/Image1:")) && iface->role() == QAccessible::Link;
    EXPECT_EQ(zonesFound, 3);

    // Pressing a zone is a click on it.
    surface->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(f->st.shown_path, folder + QStringLiteral("b.bmp"));
    EXPECT_EQ(surface->childCount(), 0) << "b.bmp has no map";
}

TEST_F(AccessibilityTest, TheFocusedZoneIsTheFocusedChild)
{
    // The announcements themselves reach a screen reader only through a platform
    // bridge (the AT-SPI check under Xvfb listens for them); here the state they
    // announce is read back.
    QAccessibleInterface *surface = QAccessible::queryAccessibleInterface(f->Image1);
    f->Image1->setFocus(Qt::TabFocusReason);
    // Focus on the picture alone selects no zone: the first Tab goes to child 0, the second to
    // child 1.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_TRUE(surface->child(1)->state().focused);
    EXPECT_TRUE(surface->child(1)->state().focusable);
    EXPECT_FALSE(surface->child(0)->state().focused);
    key(Qt::Key_Escape);
    for (int i = 0; i < surface->childCount(); ++i)
        EXPECT_FALSE(surface->child(i)->state().focused) << i;
    // Coming back with Shift+Tab from the control after the picture: the last zone.
    f->panelpicture->setFocus(Qt::TabFocusReason);
    // The key is sent to panelpicture. The picture then takes the focus with its last zone, child
    // 2, selected at once.
    key(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), f->Image1);
    EXPECT_TRUE(surface->child(2)->state().focused);
    f->fileList->ListView1->setFocus();
    EXPECT_FALSE(surface->child(2)->state().focused) << "a zone is focused only while the picture is";
}

} // namespace
