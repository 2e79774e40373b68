/*
 * Places map records on the zoomed surface, finds the zone under a point and sorts a zone's
 * command into an action. The free hitAt scales the records anew on every call; ZoneTable::hitAt
 * answers the same question from a table it rebuilds when the zoom or the list differs. Both rely
 * on shownRect and contains, so they agree on what is hit. Commands are a separate matter:
 * classify picks the action, and documentOf splits a command into folder and file.
 */
#include "maps/ZoneHitTest.h"

#include "browser/FileKinds.h"
#include "core/Extension.h"
#include "core/Rounding.h"
#include "maps/HimFormat.h"

#include <QDir>

namespace ZoneHitTest
{

namespace
{

// A zone shown beyond a billion pixels (only a damaged or hostile file has one)
// is no zone: every edge (left + width) then fits an int.
constexpr double coordinateLimit = 1 << 30;

std::optional<int> scaled(std::optional<int> value, double zoom)
{
    if (!value)
        return std::nullopt;
    const double v = zoom * *value;
    // Written as a negated range test so that a NaN product, which fails both comparisons, is
    // refused as well.
    if (!(v > -coordinateLimit && v < coordinateLimit))
        return std::nullopt;
    return roundEven(v);
}

} // namespace

std::optional<QRect> shownRect(const QStringList &lines, int off, double zoom)
{
    using namespace HimFormat;
    const std::optional<int> left = scaled(numberField(lines, off, Left), zoom);
    const std::optional<int> top = scaled(numberField(lines, off, Top), zoom);
    const std::optional<int> width = scaled(numberField(lines, off, Width), zoom);
    const std::optional<int> height = scaled(numberField(lines, off, Height), zoom);
    if (!left || !top || !width || !height)
        return std::nullopt;
    // Width and height are scaled on their own, not taken from a scaled far edge: left 1 and width
    // 1 at zoom 1.5 give left 2 and width 2, so the zone ends at 4 and not at 3.
    return QRect(*left, *top, *width, *height);
}

bool contains(const QRect &shown, const QPoint &p)
{
    // QRect's own right() and bottom() stop one pixel short of left + width.
    return shown.left() <= p.x() && p.x() <= shown.left() + shown.width() && shown.top() <= p.y() &&
           p.y() <= shown.top() + shown.height();
}

std::optional<Hit> hitAt(const QStringList &lines, double zoom, const QPoint &p)
{
    std::optional<Hit> hit;
    bool hint = false;
    for (qsizetype off = HimFormat::firstRecord; off < lines.size(); off += HimFormat::recordLines) {
        const std::optional<QRect> shown = shownRect(lines, int(off), zoom);
        if (!shown || !contains(*shown, p))
            continue;
        // Each later hit replaces the earlier one, while hint gathers over all of them and is
        // filled in after the loop.
        hit = Hit{int(off), *shown, false};
        if (HimFormat::field(lines, int(off), HimFormat::Kind) != QStringView(HimFormat::textKind))
            hint = true;
    }
    if (hit)
        hit->hint = hint;
    return hit;
}

std::optional<Hit> ZoneTable::hitAt(const QStringList &lines, double zoom, const QPoint &p)
{
    // Comparing shared storage costs the same for a list of any length. An equal list in separate
    // storage only causes a needless rebuild.
    if (!m_built || zoom != m_zoom || !m_lines.isSharedWith(lines))
        rebuild(lines, zoom);
    const Zone *last = nullptr;
    bool hint = false;
    for (const Zone &z : m_zones) {
        if (contains(z.shown, p)) {
            last = &z;
            hint = hint || !z.text;
        }
    }
    if (!last)
        return std::nullopt;
    return Hit{last->off, last->shown, hint};
}

void ZoneTable::rebuild(const QStringList &lines, double zoom)
{
    // Keeping this copy also keeps the old storage alive, so a changed list cannot turn up at the
    // same address and pass for the old one.
    m_lines = lines;
    m_zoom = zoom;
    m_built = true;
    m_zones.clear();
    for (qsizetype off = HimFormat::firstRecord; off < lines.size(); off += HimFormat::recordLines) {
        if (const std::optional<QRect> shown = shownRect(lines, int(off), zoom)) {
            const bool text =
                HimFormat::field(lines, int(off), HimFormat::Kind) == QStringView(HimFormat::textKind);
            m_zones.push_back({*shown, int(off), text});
        }
    }
}

Action classify(const QString &command)
{
    if (command == QLatin1String("about"))
        return Action::About;
    if (command == QLatin1String("minimize"))
        return Action::Minimize;
    if (command == QLatin1String("quit"))
        return Action::Quit;
    if (command == QLatin1String("shutdown"))
        return Action::Shutdown;
    if (command == QLatin1String("restart"))
        return Action::Restart;
    if (isProgramExt(fileExtension(namePart(command))) || isWebAddress(command))
        return Action::Start;
    return Action::Document;
}

Document documentOf(const QString &command, const QString &currentFolder)
{
    QString folder = folderPart(command);
    if (!folder.isEmpty() && !QDir::isAbsolutePath(folder)) {
        // The two parts are joined without a separator, so currentFolder must end in a slash.
        // cleanPath drops the trailing slash, which is put back: "/maps/" and "../pics/" give
        // "/pics", then "/pics/".
        folder = QDir::cleanPath(currentFolder + folder);
        if (!folder.endsWith(u'/'))
            folder += u'/';
    }
    return {folder, namePart(command)};
}

} // namespace ZoneHitTest
