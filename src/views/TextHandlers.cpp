// The text surface: loading a text for the dispatcher, SaveText and the leaving
// rule, the save button and the code-page button.
#include "core/Extension.h"
#include "core/WinColor.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Dialogs.h"
#include "shell/TForm1.h"
#include "shell/controls/Controls.h"
#include "views/text/CodePageConverter.h"
#include "views/text/TextFile.h"

#include <QLineEdit>
#include <QLocale>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Starts from the widget's current palette, so its other colour roles are kept.
void setColors(QTextEdit *edit, const QColor &text, const QColor &base)
{
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, base);
    edit->setPalette(pal);
}

} // namespace

// Worked out on each call from the current setting, so loading and conversion use the same pair.
CodePagePair TForm1::codePages() const
{
    return CodePageConverter::pairFromSetting(m_codePageSetting, QLocale::system());
}

void TForm1::loadText(const QString &path)
{
    QTextDocument *doc = RichEdit1->document();
    const bool rich = fileExtension(st.cur_file) == QLatin1String(".rtf");
    RichEdit1->setAcceptRichText(rich);
    if (rich) {
        setColors(RichEdit1, Qt::black, Qt::white);
    } else {
        RichEdit1->clear();
        RichEdit1->setFont(st.editor_font);
        doc->setDefaultFont(st.editor_font);
        setColors(RichEdit1, WinColor::toQColor(st.editor_fontcolor), WinColor::toQColor(st.editor_bgcolor));
    }
    const TextFile::Loaded loaded = TextFile::load(path, *doc, codePages().ansi);
    // Kept so that SaveText can hand the loaded text's format back to savePlain.
    m_textFormat = loaded.format;
    RichEdit1->update();
    // Must follow the load, which itself alters the document; otherwise mayLeaveText would ask
    // about an untouched text.
    doc->setModified(false);
    st.cp_mode = QStringLiteral("win");
    BitBtn3->setText(QStringLiteral("WIN"));
}

// The modified flag tells mayLeaveText the outcome. Yes clears it after the save calls and No
// clears it without writing, while Cancel, an empty name or a hidden surface on Yes leave it as it
// was.
void TForm1::SaveText()
{
    if (st.cur_file.isEmpty())
        return;
    const QString folder = st.hist_view ? folderPart(st.shown_path) : st.cur_path;
    const QString name = Edit1->text();
    const Dialogs::Answer answer =
        m_dialogs.ask(QStringLiteral("Save file :  ") + name + QStringLiteral("\nin catalogue: ") + folder +
                          QStringLiteral(" ?"),
                      QStringLiteral("Save"), Dialogs::Buttons::YesNoCancel);
    if (answer == Dialogs::Answer::Yes) {
        if (RichEdit1->isHidden() || name.isEmpty())
            return;
        // Plain concatenation, so `folder` must already end in a separator.
        const QString path = folder + name;
        // The name in Edit1 decides the format, not the file that was loaded, so changing the
        // extension there switches between rich and plain.
        if (TextFile::kindForName(name) == TextFile::Kind::Rich) {
            RichEdit1->setAcceptRichText(true);
            TextFile::saveRich(path, *RichEdit1->document());
        } else {
            RichEdit1->setAcceptRichText(false);
            m_textFormat = TextFile::savePlain(path, *RichEdit1->document(), m_textFormat);
        }
        setTextModified(false);
        FillFileList();
    } else if (answer == Dialogs::Answer::No) {
        if (!RichEdit1->isHidden())
            setTextModified(false);
    }
}

// An unmodified text passes without a question. Answering No also returns true, because SaveText
// then clears the flag.
bool TForm1::mayLeaveText()
{
    if (textModified())
        SaveText();
    return !textModified();
}

void TForm1::BitBtn4Click()
{
    if (!Panel2->isHidden())
        return;
    if (!RichEdit1->isHidden())
        SaveText();
    if (!Image1->isHidden())
        SavePicture();
}

// Each press flips the mode and converts the text on the surface in place. After a load the mode
// is "win", so the first press shows DOS and converts OEM to ANSI; the second shows WIN and
// converts back the other way.
void TForm1::Button1Click()
{
    const CodePageConverter converter(codePages());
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
    converter.convertDocument(*RichEdit1->document(), direction);
}

void TForm1::SavePicture()
{
    // Saving pictures (BMP, or JPEG with a chosen quality) arrives with the
    // picture-saving commands.
}

void TForm1::but_newClick()
{
    // Asked before anything changes, so on Cancel the old text, name and format all remain.
    if (!mayLeaveText())
        return;
    st.cur_file = QStringLiteral("untitled.txt");
    RichEdit1->setAcceptRichText(false);
    RichEdit1->clear();
    RichEdit1->update();
    setColors(RichEdit1, WinColor::toQColor(st.editor_fontcolor), WinColor::toQColor(st.editor_bgcolor));
    // Drops the previous file's format, which the first save of the new text would otherwise
    // reuse.
    m_textFormat = TextFileFormat::newText();
    setTextModified(false);
    RichEdit1->show();
    if (st.toolbar_on)
        paneltext->show();
    // With Panel2 and Image1 hidden, the save button goes to SaveText alone.
    for (QWidget *w : {static_cast<QWidget *>(panelpicture), static_cast<QWidget *>(Panelhtml),
                       static_cast<QWidget *>(Image1), static_cast<QWidget *>(Panel2), html1})
        w->hide();
    setWindowTitle(st.cur_path);
    Edit1->setText(st.cur_file);
    unsetCursor();
}
