/*
 * Asks the user for things through Qt's widgets and hands the answers back as plain values. Most
 * dialogs live on the stack for a single modal call, and an empty optional tells the caller that
 * the user cancelled. The open and save requests share one routine. The Find dialog is different:
 * it is built once, stays open beside the window and reports through a stored callback, which each
 * new request replaces. The last accepted colour is also kept between calls.
 */
#include "shell/QtDialogs.h"

#include "picture/PictureBuffer.h"
#include "platform/fs/UserFile.h"
#include "views/print/TextPrinting.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

Dialogs::~Dialogs() = default;

namespace {

// Boxes without a title of their own carry the program's display name.
QString caption(const QString &title)
{
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

// The switch has no default, so a compiler can warn when an icon is added and not mapped; the last
// return covers a value outside the enumeration.
QMessageBox::Icon boxIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::None: return QMessageBox::NoIcon;
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A reduced copy of the picture under the file dialog's selection. The reader
// scales while decoding, so even a large photo costs little.
void showPreview(QLabel *preview, const QString &path)
{
    // Leaves a margin of 4 pixels on each side in the 208-pixel label that runFileDialog() makes.
    constexpr int side = 200;
    // Through our opener: a FIFO under the selection must not stall the dialog.
    const UserFile source(path);
    // The descriptor belongs to source, so QFile is told not to close it. When source did not
    // open, file stays closed and the test below empties the preview.
    QFile file;
    if (source.isOpen())
        file.open(source.handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    QImageReader reader(&file);
    reader.setAllocationLimit(PictureLimits::allocationLimitMB);
    QSize size = reader.size();
    // The size is checked before any pixels are decoded. The product is taken in 64 bits: 50000 by
    // 50000 is 2,500,000,000, too much for a 32-bit int.
    if (!source.isOpen() || !reader.canRead() || !size.isValid() ||
        qint64(size.width()) * size.height() > PictureLimits::maxPixels) {
        preview->setPixmap(QPixmap());
        preview->setText(QString());
        return;
    }
    // Bounding the square by the picture's own size keeps small pictures from being enlarged. A
    // 4000 by 3000 photo becomes 200 by 150, while a 100 by 50 icon stays as it is.
    size.scale(QSize(side, side).boundedTo(size), Qt::KeepAspectRatio);
    reader.setScaledSize(size);
    preview->setPixmap(QPixmap::fromImage(reader.read()));
}

} // namespace

QtDialogs::QtDialogs(QWidget *parent) : m_parent(parent) {}

// The Find button's handler holds a pointer to this object, so the dialog must not outlive it.
// Deleting a null pointer does nothing, which covers a dialog that was never made.
QtDialogs::~QtDialogs()
{
    delete m_find.data();
}

void QtDialogs::showError(const QString &message)
{
    QMessageBox::critical(m_parent, caption(QString()), message);
}

void QtDialogs::showMessage(const QString &message, Icon icon)
{
    QMessageBox box(boxIcon(icon), caption(QString()), message, QMessageBox::Ok, m_parent);
    box.exec();
}

// Shows exactly the buttons asked for and waits. A result other than Yes, No or Ok is reported as
// Cancel, so callers have to treat Cancel as the answer that changes nothing.
Dialogs::Answer QtDialogs::ask(const QString &message, const QString &title, Buttons buttons, Icon icon)
{
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok: set = QMessageBox::Ok; break;
    case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    }
    QMessageBox box(boxIcon(icon), caption(title), message, set, m_parent);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return Answer::Cancel;
    }
}

// The caller's colour is the starting point only until one has been accepted here; from then on
// the last accepted colour comes first. Cancelling leaves the remembered colour as it was.
std::optional<QColor> QtDialogs::chooseColor(const QColor &initial)
{
    const QColor start = m_lastColour.isValid() ? m_lastColour : initial;
    const QColor chosen = QColorDialog::getColor(start, m_parent);
    if (!chosen.isValid())
        return std::nullopt;
    m_lastColour = chosen;
    return chosen;
}

std::optional<Dialogs::FontChoice> QtDialogs::chooseFont(const FontChoice &initial)
{
    // Qt's font dialog has no colour; a font here always comes with one.
    QDialog dialog(m_parent);
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto *grid = new QGridLayout(&dialog);
    auto *family = new QFontComboBox(&dialog);
    family->setObjectName(QStringLiteral("fontFamily"));
    family->setCurrentFont(initial.font);
    auto *size = new QSpinBox(&dialog);
    size->setObjectName(QStringLiteral("fontSize"));
    size->setRange(1, 400);
    size->setSuffix(QStringLiteral(" pt"));
    // A font sized in pixels reports a point size of -1, so its pixels are converted at 96 to the
    // inch: 13 pixels give 13 * 72 / 96 = 9 points, rounded down. The lower bound of 1 catches a
    // one-pixel font, which would come out as 0.
    size->setValue(initial.font.pointSize() > 0 ? initial.font.pointSize()
                                                : std::max(1, initial.font.pixelSize() * 72 / 96));
    struct Style {
        const char *name;
        const char *caption;
        bool on;
    };
    // The order matters: chosenFont() reads the boxes by position, 0 to 3.
    const Style styles[] = {{"fontBold", "&Bold", initial.font.bold()},
                            {"fontItalic", "&Italic", initial.font.italic()},
                            {"fontUnderline", "&Underline", initial.font.underline()},
                            {"fontStrikeOut", "Stri&keout", initial.font.strikeOut()}};
    QList<QCheckBox *> boxes;
    for (const Style &st : styles) {
        auto *box = new QCheckBox(QString::fromLatin1(st.caption), &dialog);
        box->setObjectName(QString::fromLatin1(st.name));
        box->setChecked(st.on);
        boxes.append(box);
    }
    // The sixteen colours every font dialog of the desktop has offered, then the
    // start colour when it is none of them, then a way to any other colour.
    auto *colour = new QComboBox(&dialog);
    colour->setObjectName(QStringLiteral("fontColour"));
    const std::pair<const char *, QRgb> basic[] = {
        {"Black", 0x000000},  {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
        {"Navy", 0x000080},   {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
        {"Silver", 0xc0c0c0}, {"Red", 0xff0000},    {"Lime", 0x00ff00},  {"Yellow", 0xffff00},
        {"Blue", 0x0000ff},   {"Fuchsia", 0xff00ff}, {"Aqua", 0x00ffff}, {"White", 0xffffff}};
    const auto swatch = [](const QColor &c) {
        QPixmap pm(16, 12);
        pm.fill(c);
        return QIcon(pm);
    };
    // Each entry carries its colour as item data, which is what the code below reads; the name is
    // only for show. QColor ignores the alpha byte of a QRgb, so these values are opaque.
    for (const auto &[name, rgb] : basic)
        colour->addItem(swatch(QColor(rgb)), QString::fromLatin1(name), QColor(rgb));
    const QColor start = initial.colour.isValid() ? initial.colour : QColor(Qt::black);
    int at = colour->findData(start);
    // With a start colour of 0x123456 the search fails, "Custom" is appended at index 16 and
    // selected, and "Other..." follows at 17.
    if (at < 0) {
        colour->addItem(swatch(start), QStringLiteral("Custom"), start);
        at = colour->count() - 1;
    }
    // Has no item data, and that is how the handler below tells it from a real colour.
    colour->addItem(QStringLiteral("Other..."));
    colour->setCurrentIndex(at);
    // The last entry with a real colour, to return to when the colour dialog is cancelled. The
    // handler keeps a reference to it, which holds because the dialog runs inside this function.
    int lastIndex = at;
    // activated is sent for the user's choices only, so the setCurrentIndex() calls in here do not
    // start the handler again.
    QObject::connect(colour, &QComboBox::activated, &dialog, [&, colour](int index) {
        if (colour->itemData(index).isValid()) {
            lastIndex = index;
            return;
        }
        const QColor other = QColorDialog::getColor(colour->itemData(lastIndex).value<QColor>(), &dialog);
        if (!other.isValid()) {
            colour->setCurrentIndex(lastIndex);
            return;
        }
        // The new colour takes the place of "Other...", which moves down one and stays last: with
        // "Other..." at 16, the colour goes in at 16 and "Other..." becomes 17. Earlier custom
        // colours remain in the list.
        colour->insertItem(index, swatch(other), QStringLiteral("Custom"), other);
        colour->setCurrentIndex(index);
        lastIndex = index;
    });

    auto *sample = new QLabel(QStringLiteral("AaBbYyZz"), &dialog);
    sample->setObjectName(QStringLiteral("fontSample"));
    sample->setAlignment(Qt::AlignCenter);
    sample->setMinimumSize(220, 60);
    sample->setAutoFillBackground(true);
    // Builds the font from the controls' present state, for the sample and for the result alike,
    // so what is returned matches what was shown.
    const auto chosenFont = [&, family, size] {
        QFont f = family->currentFont();
        f.setPointSize(size->value());
        f.setBold(boxes[0]->isChecked());
        f.setItalic(boxes[1]->isChecked());
        f.setUnderline(boxes[2]->isChecked());
        f.setStrikeOut(boxes[3]->isChecked());
        return f;
    };
    const auto chosenColour = [colour] { return colour->currentData().value<QColor>(); };
    const auto showSample = [&, sample] {
        sample->setFont(chosenFont());
        QPalette pal = sample->palette();
        // The limit of 160 is on HSL lightness, not perceived brightness: silver (192) gets the
        // dark ground, while pure yellow (127) stays on white.
        const QColor c = chosenColour();
        pal.setColor(QPalette::WindowText, c);
        // A light colour is shown on dark, so that white text stays visible.
        pal.setColor(QPalette::Window, c.lightness() > 160 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white));
        sample->setPalette(pal);
    };
    QObject::connect(family, &QFontComboBox::currentFontChanged, &dialog, showSample);
    QObject::connect(size, &QSpinBox::valueChanged, &dialog, showSample);
    for (QCheckBox *box : boxes)
        QObject::connect(box, &QCheckBox::toggled, &dialog, showSample);
    QObject::connect(colour, &QComboBox::currentIndexChanged, &dialog, showSample);
    // The controls got their first values before the signals were connected, so the sample has to
    // be drawn once by hand.
    showSample();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    grid->addWidget(new QLabel(QStringLiteral("&Font:"), &dialog), 0, 0);
    grid->addWidget(family, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("&Size:"), &dialog), 1, 0);
    grid->addWidget(size, 1, 1);
    // Two boxes to a row: Bold and Italic in row 2, Underline and Strikeout in row 3. A fifth box
    // would land in row 4, where the colour line is.
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes[i], 2 + i / 2, i % 2);
    grid->addWidget(new QLabel(QStringLiteral("&Colour:"), &dialog), 4, 0);
    grid->addWidget(colour, 4, 1, 1, 2);
    grid->addWidget(sample, 5, 0, 1, 3);
    grid->addWidget(buttons, 6, 0, 1, 3);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{chosenFont(), chosenColour()};
}

// Runs the dialog for both opening and saving; save decides whether a name that does not exist yet
// is accepted.
std::optional<Dialogs::FileChoice> QtDialogs::runFileDialog(const FileRequest &request, bool save)
{
    QFileDialog dialog(m_parent, request.title, request.folder);
    // The preview below is added to the dialog's own grid layout, which a native desktop dialog
    // would not offer.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Replacing is the caller's business: the picture save replaces without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        // value() yields an empty string for an index outside the list, where operator[] would not
        // allow one.
        dialog.selectNameFilter(request.filters.value(request.filterIndex));
    }
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (request.picturePreview) {
        // If the layout is not a grid, the dialog simply runs without a preview.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            auto *preview = new QLabel(&dialog);
            preview->setObjectName(QStringLiteral("picturePreview"));
            preview->setFixedSize(208, 208);
            preview->setAlignment(Qt::AlignCenter);
            // A new column to the right of the existing ones, spanning their full height.
            grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
            QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                             [preview](const QString &path) { showPreview(preview, path); });
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // indexOf() gives -1 when the filter is not in the request, as when no filters were given;
    // that is reported as index 0.
    return FileChoice{dialog.selectedFiles().constFirst(),
                      std::max<int>(0, int(request.filters.indexOf(dialog.selectedNameFilter())))};
}

std::optional<Dialogs::FileChoice> QtDialogs::openFile(const FileRequest &request)
{
    return runFileDialog(request, false);
}

std::optional<Dialogs::FileChoice> QtDialogs::saveFile(const FileRequest &request)
{
    return runFileDialog(request, true);
}

// The folder returned ends with "/", the form ProgramState::cur_path needs: "/home/pictures"
// becomes "/home/pictures/", while "/" stays as it is.
std::optional<QString> QtDialogs::chooseFolder(const QString &title, const QString &start)
{
    QFileDialog dialog(m_parent, title, start);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    // A status line under the folders names the one selected.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        auto *status = new QLabel(start, &dialog);
        status->setObjectName(QStringLiteral("folderStatus"));
        status->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
        // Two signals are needed: one for a folder highlighted in the list, the other for a folder
        // opened.
        QObject::connect(&dialog, &QFileDialog::currentChanged, status, &QLabel::setText);
        QObject::connect(&dialog, &QFileDialog::directoryEntered, status, &QLabel::setText);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QString folder = dialog.selectedFiles().constFirst();
    if (folder.isEmpty())
        return std::nullopt;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool QtDialogs::choosePrinter(QPrinter &printer)
{
    // The dialog belongs to the printing library, which only the print module links.
    return programPrinting().choosePrinter(printer, m_parent);
}

// An empty text confirmed with OK is returned as an empty string; only cancelling gives no value.
std::optional<QString> QtDialogs::inputText(const QString &title, const QString &prompt, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

// Shows the one Find dialog, building it on first use, and fills it from initial each time. The
// call returns at once; hits are asked for later through onFind, so whatever that callback
// captures must still be alive then.
void QtDialogs::showFind(const FindRequest &initial, std::function<void(const FindRequest &)> onFind)
{
    m_onFind = std::move(onFind);
    if (!m_find) {
        auto *dialog = new QDialog(m_parent);
        m_find = dialog;
        dialog->setObjectName(QStringLiteral("FindDialog1"));
        dialog->setWindowTitle(QStringLiteral("Find"));
        // Not modal, so the user can work in the window between two searches.
        dialog->setModal(false);
        auto *grid = new QGridLayout(dialog);
        auto *what = new QLineEdit(dialog);
        what->setObjectName(QStringLiteral("findWhat"));
        auto *wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), dialog);
        wholeWord->setObjectName(QStringLiteral("findWholeWord"));
        auto *matchCase = new QCheckBox(QStringLiteral("Match &case"), dialog);
        matchCase->setObjectName(QStringLiteral("findMatchCase"));
        auto *up = new QRadioButton(QStringLiteral("&Up"), dialog);
        up->setObjectName(QStringLiteral("findUp"));
        auto *down = new QRadioButton(QStringLiteral("&Down"), dialog);
        down->setObjectName(QStringLiteral("findDown"));
        auto *buttons = new QDialogButtonBox(dialog);
        QPushButton *next = buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole);
        next->setObjectName(QStringLiteral("findNext"));
        next->setDefault(true);
        // Close rejects the dialog, which only hides it; the next call finds it still built.
        buttons->addButton(QDialogButtonBox::Close);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        QObject::connect(what, &QLineEdit::textChanged, next, [next](const QString &t) { next->setEnabled(!t.isEmpty()); });
        // The dialog is the connection's context, so the handler goes when the dialog does. The
        // callback is looked up at each click, so the button, connected once, uses the newest one.
        QObject::connect(next, &QPushButton::clicked, dialog, [this, what, matchCase, wholeWord, down] {
            if (what->text().isEmpty() || !m_onFind)
                return;
            // A copy: the receiver may ask for the dialog again and replace the callback.
            const auto onFind = m_onFind;
            onFind(FindRequest{what->text(), matchCase->isChecked(), wholeWord->isChecked(), down->isChecked()});
        });
        grid->addWidget(new QLabel(QStringLiteral("Fi&nd what:"), dialog), 0, 0);
        grid->addWidget(what, 0, 1, 1, 2);
        grid->addWidget(wholeWord, 1, 0, 1, 2);
        grid->addWidget(up, 1, 2);
        grid->addWidget(matchCase, 2, 0, 1, 2);
        grid->addWidget(down, 2, 2);
        grid->addWidget(buttons, 3, 0, 1, 3);
    }
    // The object names link the controls built above to these lookups. A name changed in one place
    // only would make findChild() return null, and the result is used unchecked.
    auto *what = m_find->findChild<QLineEdit *>(QStringLiteral("findWhat"));
    what->setText(initial.text);
    what->selectAll();
    m_find->findChild<QCheckBox *>(QStringLiteral("findMatchCase"))->setChecked(initial.matchCase);
    m_find->findChild<QCheckBox *>(QStringLiteral("findWholeWord"))->setChecked(initial.wholeWord);
    // The two radio buttons share a parent and exclude each other, so checking one clears the
    // other.
    m_find->findChild<QRadioButton *>(initial.down ? QStringLiteral("findDown") : QStringLiteral("findUp"))
        ->setChecked(true);
    // textChanged is not sent when the text stays the same. On a first showing with an empty text
    // the button would otherwise remain enabled.
    m_find->findChild<QPushButton *>(QStringLiteral("findNext"))->setEnabled(!initial.text.isEmpty());
    m_find->show();
    // A dialog that is already open may lie behind other windows, where show() alone would change
    // nothing.
    m_find->raise();
    m_find->activateWindow();
    // The old text is selected, so typing replaces it straight away.
    what->setFocus();
}
