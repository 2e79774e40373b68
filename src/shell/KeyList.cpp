/*
 * Holds the list of keys with their descriptions and renders it in two forms, aligned text and an
 * HTML table. Both renderers call bindings() afresh and keep its order, so a row added or changed
 * there shows up in both. Nothing here binds a key to an action.
 */
#include "shell/KeyList.h"

#include <algorithm>

namespace KeyList
{

QList<Binding> bindings()
{
    return {
        {QStringLiteral("F1 / F11"), QStringLiteral("About panel / full-screen picture")},
        {QStringLiteral("Esc"), QStringLiteral("Leave full screen, end the slide show")},
        {QStringLiteral("Alt+Left / Alt+Right"), QStringLiteral("Back / forward (or the mouse's side buttons)")},
        {QStringLiteral("Ctrl+S / Ctrl+Q"), QStringLiteral("Save / exit")},
        {QStringLiteral("+ - * / Ctrl+0"), QStringLiteral("Zoom in, out, fit, 1:1 (picture; +/- also with Ctrl)")},
        {QStringLiteral("Enter / Backspace"), QStringLiteral("Open the entry / up a folder (file list)")},
        {QStringLiteral("F5"), QStringLiteral("Refresh the file list")},
        {QStringLiteral("Menu / Shift+F10"), QStringLiteral("Context menu of the entry or zone")},
        {QStringLiteral("Tab / Shift+Tab"), QStringLiteral("Next / previous control or map zone")},
        {QStringLiteral("Enter / Space, Esc"), QStringLiteral("Run the zone or button, clear the zone")},
        {QStringLiteral("Arrows (Shift: 10)"), QStringLiteral("Move the zone in the map editor")},
        {QStringLiteral("Shift+Ctrl+Arrows"), QStringLiteral("Resize the zone in the map editor")},
    };
}

// Takes two passes, because the column width must be known before the first line is written. The
// longest keys text, "Alt+Left / Alt+Right", has 20 characters, so keys are padded to 22 and,
// after the indent of two, each action starts after 24 characters.
QString plainText()
{
    const QList<Binding> all = bindings();
    qsizetype width = 0;
    for (const Binding &b : all)
        width = std::max(width, b.keys.size());
    QString out;
    for (const Binding &b : all)
        out += QStringLiteral("  ") + b.keys.leftJustified(width + 2) + b.action + u'\n';
    return out;
}

QString richText()
{
    QString out = QStringLiteral("<table align=\"center\" cellspacing=\"0\" cellpadding=\"0\">");
    // Both texts are escaped so that characters such as & or < show as themselves, and one arg()
    // call fills both places in a single pass.
    for (const Binding &b : bindings())
        out += QStringLiteral("<tr><td style=\"padding-right:6px\"><b>%1</b></td><td>%2</td></tr>")
                   .arg(b.keys.toHtmlEscaped(), b.action.toHtmlEscaped());
    return out + QStringLiteral("</table>");
}

} // namespace KeyList
