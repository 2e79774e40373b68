#include "shell/ProgramStyle.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

namespace ProgramStyle
{

QPalette palette()
{
    const QColor black(Qt::black);
    const QColor raised(0x20, 0x20, 0x20); // buttons, scroll bar handles, menu frames
    const QColor mid(0x40, 0x40, 0x40);
    const QColor light(0x60, 0x60, 0x60);
    const QColor text(Qt::white);
    const QColor dimmed(0x80, 0x80, 0x80);
    const QColor selection(0x1c, 0x3f, 0x7a); // the file list's selection

    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, black);
        p.setColor(g, QPalette::WindowText, off ? dimmed : text);
        p.setColor(g, QPalette::Base, black);
        p.setColor(g, QPalette::AlternateBase, raised);
        p.setColor(g, QPalette::Text, off ? dimmed : text);
        p.setColor(g, QPalette::PlaceholderText, dimmed);
        p.setColor(g, QPalette::Button, raised);
        p.setColor(g, QPalette::ButtonText, off ? dimmed : text);
        p.setColor(g, QPalette::BrightText, QColor(0xff, 0xff, 0x80));
        p.setColor(g, QPalette::Light, light);
        p.setColor(g, QPalette::Midlight, mid);
        p.setColor(g, QPalette::Mid, mid);
        p.setColor(g, QPalette::Dark, QColor(0x10, 0x10, 0x10));
        p.setColor(g, QPalette::Shadow, black);
        p.setColor(g, QPalette::Highlight, off ? mid : selection);
        p.setColor(g, QPalette::HighlightedText, off ? dimmed : text);
        p.setColor(g, QPalette::Link, QColor(0x80, 0xb0, 0xff));
        p.setColor(g, QPalette::LinkVisited, QColor(0xc0, 0x90, 0xff));
        p.setColor(g, QPalette::ToolTipBase, raised);
        p.setColor(g, QPalette::ToolTipText, text);
    }
    return p;
}

void apply()
{
    // The designed face is not on Linux desktops. The stand-ins are ordered by
    // how close their widths come to it at the window's 13-pixel size: Carlito
    // is within a few per cent, so the documented captions fit their labels;
    // the Arial-metric faces are about a fifth wider and DejaVu Sans more still.
    // Naming them also spares the font matcher a full search for every control.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Carlito"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // One style everywhere, whatever the desktop's: the dark palette is drawn
    // the same way on every one of them.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QApplication::setPalette(palette());
}

} // namespace ProgramStyle
