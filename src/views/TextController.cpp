#include "views/TextController.h"

#include "core/Extension.h"
#include "core/WinColor.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Dialogs.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"
#include "views/text/CodePageConverter.h"
#include "views/text/TextFile.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace {

void setColors(QTextEdit *edit, const QColor &text, const QColor &base)
{
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, base);
    edit->setPalette(pal);
}

} // namespace

TextController::TextController(const FormContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    using ControlFactory::stripButton;
    Panel *strip = m_ctx.ui.paneltext;
    BitBtn4 = stripButton(strip, "BitBtn4", QRect(30, 2, 40, 24), QStringLiteral("Save"), QStringLiteral("Save file"));
    BitBtn3 = stripButton(strip, "BitBtn3", QRect(112, 2, 40, 24), QStringLiteral("WIN"),
                          QStringLiteral("WIN/DOS converting"));
    PopupMenu1 = ControlFactory::named(new QMenu(m_ctx.ui.RichEdit1->window()), "PopupMenu1");
    connectGuarded(BitBtn4, &QToolButton::clicked, this, m_ctx.dialogs, &TextController::BitBtn4Click);
    connectGuarded(BitBtn3, &QToolButton::clicked, this, m_ctx.dialogs, &TextController::Button1Click);
}

bool TextController::textModified() const
{
    return m_ctx.ui.RichEdit1->document()->isModified();
}

void TextController::setTextModified(bool modified)
{
    m_ctx.ui.RichEdit1->document()->setModified(modified);
}

void TextController::loadText(const QString &path)
{
    ProgramState &st = m_ctx.st;
    QTextEdit *edit = m_ctx.ui.RichEdit1;
    QTextDocument *doc = edit->document();
    const bool rich = fileExtension(st.cur_file) == QLatin1String(".rtf");
    edit->setAcceptRichText(rich);
    if (rich) {
        setColors(edit, Qt::black, Qt::white);
    } else {
        edit->clear();
        edit->setFont(st.editor_font);
        doc->setDefaultFont(st.editor_font);
        setColors(edit, WinColor::toQColor(st.editor_fontcolor), WinColor::toQColor(st.editor_bgcolor));
    }
    const TextFile::Loaded loaded = TextFile::load(path, *doc, m_ctx.routines.codePages().ansi);
    m_textFormat = loaded.format;
    // Filling the document leaves the edit's cursor behind the inserted text,
    // which would show the end; a text opens at its start.
    edit->moveCursor(QTextCursor::Start);
    edit->verticalScrollBar()->setValue(0);
    edit->horizontalScrollBar()->setValue(0);
    edit->update();
    doc->setModified(false);
    st.cp_mode = QStringLiteral("win");
    BitBtn3->setText(QStringLiteral("WIN"));
}

void TextController::SaveText()
{
    const ProgramState &st = m_ctx.st;
    QTextEdit *edit = m_ctx.ui.RichEdit1;
    if (st.cur_file.isEmpty())
        return;
    const QString folder = st.hist_view ? folderPart(st.shown_path) : st.cur_path;
    const QString name = m_ctx.ui.Edit1->text();
    const Dialogs::Answer answer =
        m_ctx.dialogs.ask(QStringLiteral("Save file :  ") + name + QStringLiteral("\nin catalogue: ") + folder +
                              QStringLiteral(" ?"),
                          QStringLiteral("Save"), Dialogs::Buttons::YesNoCancel);
    if (answer == Dialogs::Answer::Yes) {
        if (edit->isHidden() || name.isEmpty())
            return;
        const QString path = folder + name;
        QTextDocument &doc = *edit->document();
        if (TextFile::kindForName(name) == TextFile::Kind::Rich) {
            // What the surface could not take from the file is said before it is lost.
            const QStringList losses = TextFile::richLosses(doc);
            if (!losses.isEmpty() &&
                m_ctx.dialogs.ask(QStringLiteral("The editor cannot keep everything of this rich text. Saving "
                                                 "it loses: %1.\nSave anyway?")
                                      .arg(losses.join(QStringLiteral(", "))),
                                  QStringLiteral("Save"), Dialogs::Buttons::YesNo,
                                  Dialogs::Icon::Warning) != Dialogs::Answer::Yes)
                return;
            edit->setAcceptRichText(true);
            TextFile::saveRich(path, doc, m_ctx.routines.codePages().ansi);
        } else {
            PlainTextCodec::Missing missing = PlainTextCodec::Missing::WriteUtf8;
            const QString text = TextFile::plainText(doc);
            if (const std::optional<QString> lacking = PlainTextCodec::firstMissing(text, m_textFormat)) {
                // A program that reads the file in its code page would see UTF-8 as garbage.
                const Dialogs::Answer utf8 = m_ctx.dialogs.ask(
                    QStringLiteral("The text has characters (the first is \"%1\", U+%2) that cannot be written "
                                   "in code page %3. Save as UTF-8?")
                        .arg(*lacking)
                        .arg(QString::number(lacking->toUcs4().value(0), 16).toUpper().rightJustified(4, u'0'))
                        .arg(m_textFormat.codePage),
                    QStringLiteral("Save"), Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Warning);
                if (utf8 == Dialogs::Answer::Cancel)
                    return;
                if (utf8 == Dialogs::Answer::No)
                    missing = PlainTextCodec::Missing::Replace;
            }
            edit->setAcceptRichText(false);
            m_textFormat = TextFile::savePlain(path, doc, m_textFormat, missing);
        }
        setTextModified(false);
        m_ctx.routines.FillFileList();
    } else if (answer == Dialogs::Answer::No) {
        if (!edit->isHidden())
            setTextModified(false);
    }
}

bool TextController::mayLeaveText()
{
    if (textModified())
        SaveText();
    return !textModified();
}

void TextController::BitBtn4Click()
{
    const FormSurfaces &ui = m_ctx.ui;
    if (!ui.Panel2->isHidden())
        return;
    if (!ui.RichEdit1->isHidden())
        SaveText();
    if (!ui.Image1->isHidden())
        m_ctx.routines.SavePicture();
}

void TextController::Button1Click()
{
    ProgramState &st = m_ctx.st;
    const CodePageConverter converter(m_ctx.routines.codePages());
    CodePageConverter::Direction direction;
    if (st.cp_mode == QLatin1String("win")) {
        st.cp_mode = QStringLiteral("dos");
        BitBtn3->setText(QStringLiteral("DOS"));
        direction = CodePageConverter::Direction::OemToAnsi;
    } else {
        st.cp_mode = QStringLiteral("win");
        BitBtn3->setText(QStringLiteral("WIN"));
        direction = CodePageConverter::Direction::AnsiToOem;
    }
    converter.convertDocument(*m_ctx.ui.RichEdit1->document(), direction);
}

void TextController::but_newClick()
{
    ProgramState &st = m_ctx.st;
    const FormSurfaces &ui = m_ctx.ui;
    QTextEdit *edit = ui.RichEdit1;
    if (!mayLeaveText())
        return;
    st.cur_file = QStringLiteral("untitled.txt");
    edit->setAcceptRichText(false);
    edit->clear();
    edit->update();
    setColors(edit, WinColor::toQColor(st.editor_fontcolor), WinColor::toQColor(st.editor_bgcolor));
    m_textFormat = TextFileFormat::newText();
    setTextModified(false);
    edit->show();
    if (st.toolbar_on)
        ui.paneltext->show();
    for (QWidget *w : {static_cast<QWidget *>(ui.panelpicture), static_cast<QWidget *>(ui.Panelhtml),
                       static_cast<QWidget *>(ui.Image1), static_cast<QWidget *>(ui.Panel2), ui.html1})
        w->hide();
    m_ctx.routines.setCaption(st.cur_path);
    ui.Edit1->setText(st.cur_file);
    edit->window()->unsetCursor();
}
