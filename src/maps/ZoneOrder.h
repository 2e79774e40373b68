#pragma once

#include <QStringList>

#include <optional>
#include <vector>

// The order in which the keyboard walks a map's zones: reading order, top to
// bottom and then left to right, by the records' own picture coordinates.
namespace ZoneOrder
{

// The first lines of the map's well-formed records in reading order; records at
// the same place keep their file order. A record whose place is not a number is
// left out: it cannot be shown where it is.
std::vector<int> readingOrder(const QStringList &lines);

// The zone after (forward) or before the one at current in that order; from no
// zone, the first (or the last). Nothing past either end: the keys leave the map.
std::optional<int> step(const std::vector<int> &order, std::optional<int> current, bool forward);

} // namespace ZoneOrder
