#pragma once

#include <QColor>
#include <cstdint>

// Stored colours are Windows colour values: 0x00BBGGRR for plain colours, the top
// bit set for a system colour (its low byte is the system colour index). This is
// the one place that converts between them and QColor.
namespace WinColor {

constexpr uint32_t Black = 0x00000000;
constexpr uint32_t White = 0x00FFFFFF;
constexpr uint32_t SystemBit = 0x80000000u;

QColor toQColor(uint32_t value);
uint32_t fromQColor(const QColor &color);
bool isSystemColor(uint32_t value);

} // namespace WinColor
