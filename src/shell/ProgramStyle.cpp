#include "shell/ProgramStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace ProgramStyle
{

namespace
{

const char *const flatProperty = "glimmerFlatButtons";
const char *const smallBoxProperty = "glimmerSmallCheckBox";

const QColor hoverColour(0x2c, 0x34, 0x40);
const QColor pressedColour(0x1c, 0x3f, 0x7a);
const QColor dimmedCaption(0x6e, 0x6e, 0x6e);

// What the nearest container that asked for flat buttons asked for.
FlatButtons flatKinds(const QWidget *w)
{
    for (const QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (const QVariant v = p->property(flatProperty); v.isValid())
            return FlatButtons(v.toInt());
        if (p->isWindow())
            break;
    }
    return {};
}

bool smallBox(const QWidget *w)
{
    return w && w->property(smallBoxProperty).toBool();
}

// The highlight behind a flat button in the state it is drawn in, if any.
QColor flatBackground(const QStyleOption &opt, FlatButtons kinds)
{
    if (!(opt.state & QStyle::State_Enabled))
        return {};
    if (kinds.testFlag(PressedHighlight) && (opt.state & QStyle::State_Sunken))
        return pressedColour;
    if (opt.state & QStyle::State_MouseOver)
        return hoverColour;
    return {};
}

void setCaptionColour(QStyleOption &opt)
{
    opt.palette.setColor(QPalette::ButtonText, opt.state & QStyle::State_Enabled ? QColor(Qt::white) : dimmedCaption);
}

// The common style with the program's own flat strip buttons and small check box: drawn
// here rather than by style sheets, which would restyle every control of a strip through
// a second style on each polish.
class Style : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                            const QWidget *w) const override
    {
        const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(opt);
        const FlatButtons kinds = cc == CC_ToolButton && tool ? flatKinds(w) : FlatButtons();
        if (!kinds.testFlag(FlatToolButtons) ||
            (tool->features & (QStyleOptionToolButton::Menu | QStyleOptionToolButton::HasMenu))) {
            QProxyStyle::drawComplexControl(cc, opt, p, w);
            return;
        }
        if (const QColor bg = flatBackground(*tool, kinds); bg.isValid())
            p->fillRect(tool->rect, bg);
        QStyleOptionToolButton label = *tool;
        label.state &= ~(State_Sunken | State_On); // the highlight shows pressing; the caption stays put
        setCaptionColour(label);
        proxy()->drawControl(CE_ToolButtonLabel, &label, p, w);
    }

    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        const auto *push = qstyleoption_cast<const QStyleOptionButton *>(opt);
        const FlatButtons kinds = ce == CE_PushButton && push ? flatKinds(w) : FlatButtons();
        if (!kinds.testFlag(FlatPushButtons)) {
            QProxyStyle::drawControl(ce, opt, p, w);
            return;
        }
        if (const QColor bg = flatBackground(*push, kinds); bg.isValid())
            p->fillRect(push->rect, bg);
        QStyleOptionButton label = *push;
        label.state &= ~(State_Sunken | State_On);
        setCaptionColour(label);
        proxy()->drawControl(CE_PushButtonLabel, &label, p, w);
    }

    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        if (pe != PE_IndicatorCheckBox || !smallBox(w)) {
            QProxyStyle::drawPrimitive(pe, opt, p, w);
            return;
        }
        // A 9-pixel box inside a 1-pixel frame: black when clear, filled when checked, the
        // frame white under the pointer.
        const QColor ink = opt->palette.color(QPalette::WindowText);
        const QRect box = opt->rect;
        p->fillRect(box, (opt->state & State_MouseOver) ? QColor(Qt::white) : ink);
        p->fillRect(box.adjusted(1, 1, -1, -1), (opt->state & (State_On | State_NoChange)) ? ink : QColor(Qt::black));
    }

    int pixelMetric(PixelMetric pm, const QStyleOption *opt, const QWidget *w) const override
    {
        if (smallBox(w)) {
            if (pm == PM_IndicatorWidth || pm == PM_IndicatorHeight)
                return 11;
            if (pm == PM_CheckBoxLabelSpacing)
                return 2;
        }
        return QProxyStyle::pixelMetric(pm, opt, w);
    }
};

} // namespace

void setFlatButtons(QWidget *container, FlatButtons kinds)
{
    container->setProperty(flatProperty, int(kinds));
}

void setSmallCheckBox(QWidget *box)
{
    box->setProperty(smallBoxProperty, true);
}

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
        QApplication::setStyle(new Style(fusion));
    QApplication::setPalette(palette());
    // The same face for what names none (menus, dialogs, tool tips) as for the window's
    // controls: the text editor lays out its empty page in the application's face when it
    // is made, which would otherwise load a face at start that the window never draws.
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("MS Sans Serif"));
    QApplication::setFont(font);
}

} // namespace ProgramStyle
