/*
 * Sorts a map's records by top and then left, and steps through the resulting list of record
 * offsets. Neither function keeps state: the caller passes the list from readingOrder to step
 * along with the current offset.
 */
#include "maps/ZoneOrder.h"

#include "maps/HimFormat.h"

#include <algorithm>
#include <tuple>

namespace ZoneOrder
{

std::vector<int> readingOrder(const QStringList &lines)
{
    struct Placed {
        int top, left, off;
    };
    std::vector<Placed> placed;
    for (int off = HimFormat::firstRecord; off + HimFormat::recordLines <= lines.size(); off += HimFormat::recordLines) {
        const std::optional<int> left = HimFormat::numberField(lines, off, HimFormat::Left);
        const std::optional<int> top = HimFormat::numberField(lines, off, HimFormat::Top);
        if (left && top)
            placed.push_back({*top, *left, off});
    }
    // Tops are compared exactly, with no tolerance for a row: a zone at left 50, top 10 comes
    // before one at left 0, top 11.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return std::tie(a.top, a.left) < std::tie(b.top, b.left);
    });
    std::vector<int> out;
    out.reserve(placed.size());
    for (const Placed &p : placed)
        out.push_back(p.off);
    return out;
}

std::optional<int> step(const std::vector<int> &order, std::optional<int> current, bool forward)
{
    if (order.empty())
        return std::nullopt;
    const auto at = current ? std::find(order.begin(), order.end(), *current) : order.end();
    // An offset that is not in the list counts as no zone, so the walk starts over from an end.
    if (at == order.end())
        return forward ? order.front() : order.back();
    if (forward)
        return at + 1 == order.end() ? std::nullopt : std::optional<int>(*(at + 1));
    return at == order.begin() ? std::nullopt : std::optional<int>(*(at - 1));
}

} // namespace ZoneOrder
