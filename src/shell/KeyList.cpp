#include "shell/KeyList.h"

#include <algorithm>

namespace KeyList
{

QList<Binding> bindings()
{
    return {
        {QStringLiteral("F1"), QStringLiteral("About panel on/off")},
        {QStringLiteral("F11"), QStringLiteral("Full-screen picture on/off")},
        {QStringLiteral("Esc"), QStringLiteral("Leave full screen, end the slide show")},
        {QStringLiteral("Alt+Left / Alt+Right"), QStringLiteral("Back / forward (also the mouse's side buttons)")},
        {QStringLiteral("Ctrl+S"), QStringLiteral("Save the picture or the text on show")},
        {QStringLiteral("Ctrl+Q"), QStringLiteral("Exit (asks about unsaved changes)")},
        {QStringLiteral("+ / -"), QStringLiteral("Zoom in / out (picture; also with Ctrl)")},
        {QStringLiteral("* , / or Ctrl+0"), QStringLiteral("Fit / actual size (picture)")},
        {QStringLiteral("Enter, Backspace"), QStringLiteral("Open the entry, go up a folder (file list)")},
        {QStringLiteral("F5"), QStringLiteral("Refresh the file list")},
        {QStringLiteral("Menu / Shift+F10"), QStringLiteral("Context menu of the entry or zone")},
        {QStringLiteral("Tab / Shift+Tab"), QStringLiteral("Next / previous control or map zone")},
        {QStringLiteral("Enter / Space"), QStringLiteral("Run the focused zone or button; Esc clears")},
        {QStringLiteral("Arrows"), QStringLiteral("Move the zone (map editor; Shift: 10 px)")},
        {QStringLiteral("Shift+Ctrl+Arrows"), QStringLiteral("Resize the zone (map editor)")},
    };
}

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
    QString out = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">");
    for (const Binding &b : bindings())
        out += QStringLiteral("<tr><td style=\"padding-right:6px\"><b>%1</b></td><td>%2</td></tr>")
                   .arg(b.keys.toHtmlEscaped(), b.action.toHtmlEscaped());
    return out + QStringLiteral("</table>");
}

} // namespace KeyList
