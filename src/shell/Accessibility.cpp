/*
 * Gives Qt's accessibility layer interfaces for clickable labels and for the picture surface,
 * whose map zones are not widgets. After install(), Qt calls factory() for an object it needs an
 * interface for; the surface's interface then makes its zone children on demand. Surface and zones
 * share one map from surface to ZoneSource, filled by setZoneSource(), and ask that source afresh
 * at each question, so a changed map shows up without rebuilding anything. The remaining functions
 * fill in missing control names and send events for focus and child changes that Qt cannot see
 * itself.
 */
#include "shell/Accessibility.h"

#include "picture/surface/PictureSurface.h"
#include "shell/controls/Controls.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

ZoneSource::~ZoneSource() = default;

namespace
{

// A function-local static is built at first use, so callers do not depend on the initialisation
// order of other files. The map owns neither its surfaces nor its sources.
QHash<const QWidget *, ZoneSource *> &zoneSources()
{
    static QHash<const QWidget *, ZoneSource *> sources;
    return sources;
}

// Gives nullptr both for a null surface and for one without a source, so callers test one result.
ZoneSource *sourceOf(const QWidget *surface)
{
    return surface ? zoneSources().value(surface) : nullptr;
}

// A hot spot: a caption-less label that works as a button (the home-page line as a link).
class HotSpotAccessible : public QAccessibleWidget {
public:
    explicit HotSpotAccessible(ClickLabel *label) : QAccessibleWidget(label, QAccessible::Button)
    {
        // Lets Qt report the receivers connected to clicked() as controlled by this label.
        addControllingSignal(QStringLiteral("clicked()"));
    }
    // Read at each question: the interface may be made before the label gets its cursor.
    bool isHotSpot() const { return widget()->cursor().shape() == Qt::PointingHandCursor; }
    QAccessible::Role role() const override
    {
        // The hand cursor is the sole mark of a hot spot; a label without it reads as plain text
        // and offers no action.
        if (!isHotSpot())
            return QAccessible::StaticText;
        return widget()->objectName() == QLatin1String("Label4") ? QAccessible::Link : QAccessible::Button;
    }
    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            s = static_cast<QLabel *>(widget())->text();
        return s;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = isHotSpot();
        return s;
    }
    QStringList actionNames() const override { return isHotSpot() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString &name) override
    {
        // Emits the label's own signal, so the handlers connected to it run, as Label4Click does
        // for Label4.
        if (name == pressAction() && isHotSpot())
            Q_EMIT static_cast<ClickLabel *>(widget())->clicked();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

class SurfaceAccessible;

// One zone of a map, a child of the picture surface.
class ZoneAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Keeps an index instead of a copy of the zone: after a map change the same object describes
    // whatever zone now stands at that index.
    ZoneAccessible(QWidget *surface, int index) : m_surface(surface), m_index(index) {}

    // Turns false when the surface or its source is gone or the list has shrunk: index 4 is
    // invalid once three zones remain.
    bool isValid() const override { return zone().has_value(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_surface ? m_surface->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_surface.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const std::optional<ZoneSource::Zone> z = zone();
        if (!z)
            return QString();
        if (t == QAccessible::Name)
            return z->name;
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const std::optional<ZoneSource::Zone> z = zone();
        if (!z || !m_surface)
            return QRect();
        // Moves just the corner to screen coordinates; the size carries over. A zone at 10,20 on a
        // surface whose origin is at 100,200 on the screen starts at 110,220.
        return QRect(m_surface->mapToGlobal(z->onSurface.topLeft()), z->onSurface.size());
    }
    QAccessible::Role role() const override
    {
        const std::optional<ZoneSource::Zone> z = zone();
        return z && z->command ? QAccessible::Link : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const std::optional<ZoneSource::Zone> z = zone();
        // A zone that is gone or whose surface is hidden reports invisible and nothing else, so it
        // is not offered as focusable.
        if (!z || !m_surface || !m_surface->isVisible()) {
            s.invisible = true;
            return s;
        }
        s.focusable = true;
        s.focused = z->focused;
        s.linked = z->command;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the action interface is the second base, and a void pointer to the
        // whole object would not point at it.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name != pressAction())
            return;
        if (ZoneSource *source = sourceOf(m_surface))
            source->pressZone(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Fetches the source's whole list at each call and returns a copy of one entry, or nothing
    // when the index is out of range. The other methods rely on this check.
    std::optional<ZoneSource::Zone> zone() const
    {
        ZoneSource *source = sourceOf(m_surface);
        if (!source)
            return std::nullopt;
        const QList<ZoneSource::Zone> zones = source->accessibleZones();
        if (m_index < 0 || m_index >= zones.size())
            return std::nullopt;
        return zones.at(m_index);
    }

    // Becomes null when the surface is destroyed, which makes zone() empty instead of reading a
    // dead widget.
    QPointer<QWidget> m_surface;
    int m_index;
};

// The picture surface: a graphic whose zones are its children.
class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(QWidget *surface) : QAccessibleWidget(surface, QAccessible::Graphic) {}
    ~SurfaceAccessible() override
    {
        // Zones have no QObject whose destruction would make Qt drop their interfaces, so they are
        // released here.
        for (QAccessible::Id id : std::as_const(m_zones))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) {
            // An explicit accessible name wins, then the source's name, then the fixed word.
            if (ZoneSource *source = sourceOf(widget()))
                s = source->surfaceName();
            else
                s = QStringLiteral("Picture");
        }
        return s;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        return s;
    }
    // Counted from the source, not from m_zones, which may be shorter (children not made yet) or
    // longer (the map shrank).
    int childCount() const override { return zoneCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int count = zoneCount();
        if (index < 0 || index >= count)
            return nullptr;
        auto *self = const_cast<SurfaceAccessible *>(this);
        // Fills the list without gaps, so that a position in m_zones equals the zone index:
        // child(2) on an empty list makes 0, 1 and 2. Entries stay when the map shrinks and are
        // used again when it grows.
        while (self->m_zones.size() <= index)
            self->m_zones.append(QAccessible::registerAccessibleInterface(
                new ZoneAccessible(self->widget(), int(self->m_zones.size()))));
        return QAccessible::accessibleInterface(m_zones.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < m_zones.size(); ++i)
            if (QAccessible::accessibleInterface(m_zones.at(i)) == child)
                return i < zoneCount() ? i : -1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Qt passes screen coordinates, while zones are kept in surface pixels.
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        ZoneSource *source = sourceOf(widget());
        if (!source)
            return nullptr;
        const QList<ZoneSource::Zone> zones = source->accessibleZones();
        // The one latest in reading order lies on top where zones overlap, near enough.
        for (qsizetype i = zones.size() - 1; i >= 0; --i)
            if (zones.at(i).onSurface.contains(p))
                return child(int(i));
        return nullptr;
    }

private:
    int zoneCount() const
    {
        ZoneSource *source = sourceOf(widget());
        return source ? int(source->accessibleZones().size()) : 0;
    }
    QList<QAccessible::Id> m_zones;
};

// Returning nullptr leaves the object to Qt's other factories. Qt keeps the interface it makes for
// an object, so the surface must be named Image1 before it is first asked about.
QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *spot = qobject_cast<ClickLabel *>(object))
        return new HotSpotAccessible(spot);
    if (auto *surface = qobject_cast<PictureSurface *>(object); surface && surface->objectName() == QLatin1String("Image1"))
        return new SurfaceAccessible(surface);
    return nullptr;
}

} // namespace

namespace Accessibility
{

void install()
{
    // The static's initialiser runs once, so later calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

// A second source for the same surface replaces the first. The map does not notice deletions, so
// pass nullptr before the surface or the source is destroyed.
void setZoneSource(QWidget *surface, ZoneSource *source)
{
    if (source)
        zoneSources().insert(surface, source);
    else
        zoneSources().remove(surface);
}

void nameControls(QWidget *window)
{
    // Controls whose name no caption or hint gives.
    const struct {
        const char *object;
        const char *name;
    } named[] = {
        {"Edit1", "File name"},        {"ListView1", "Files"},        {"RichEdit1", "Text"},
        {"TrackBar1", "Slide show seconds"}, {"panelpicture", "Graphic"}, {"paneltext", "Text tools"},
        {"Panelhtml", "HTML"},         {"Panel_zoom", "Zoom"},        {"Panel3", "Window"},
        {"Panel_tool", "Tools"},       {"Panel4", "Show"},            {"Panel2", "About Glimmerdeck"},
        // The filter buttons show only their colour; their menu entries say it.
        {"SpeedButton1", "Show blue: other files"}, {"SpeedButton2", "Show green: pictures"},
        {"SpeedButton3", "Show red: web pages"},    {"SpeedButton4", "Show executables"},
        {"SpeedButton5", "Show all"},
    };
    // Runs before the button loop, so that the filter buttons get these names and a hint of theirs
    // can still become the description. The window test skips controls in child dialogs, and names
    // already set are kept.
    for (const auto &n : named)
        for (QWidget *w : window->findChildren<QWidget *>(QString::fromLatin1(n.object)))
            if (w->window() == window && w->accessibleName().isEmpty())
                w->setAccessibleName(QString::fromLatin1(n.name));
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        const QString hint = b->toolTip();
        if (b->accessibleName().isEmpty()) {
            QString caption = b->text();
            caption.remove(u'&');
            b->setAccessibleName(hint.isEmpty() ? caption : hint);
        }
        // A button named by its own hint gets no description, as the same words would be read
        // twice.
        if (b->accessibleDescription().isEmpty() && !hint.isEmpty() && hint != b->accessibleName())
            b->setAccessibleDescription(hint);
    }
}

void announceFocus(QWidget *widget, int child)
{
    if (!widget)
        return;
    QAccessibleEvent event(widget, QAccessible::Focus);
    // Child 0 is the first zone; a negative number leaves the event on the widget itself.
    if (child >= 0)
        event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void announceChildren(QWidget *widget)
{
    if (!widget)
        return;
    // Prompts screen readers to ask for the children again; the zone interfaces already made stay
    // in use.
    QAccessibleEvent event(widget, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

} // namespace Accessibility
