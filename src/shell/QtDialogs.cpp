#include "shell/QtDialogs.h"

#include "picture/PictureBuffer.h"
#include "platform/fs/UserFile.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

Dialogs::~Dialogs() = default;

namespace {

QString caption(const QString &title)
{
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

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
    constexpr int side = 200;
    // Through our opener: a FIFO under the selection must not stall the dialog.
    const UserFile source(path);
    QFile file;
    if (source.isOpen())
        file.open(source.handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    QImageReader reader(&file);
    reader.setAllocationLimit(PictureLimits::allocationLimitMB);
    QSize size = reader.size();
    if (!source.isOpen() || !reader.canRead() || !size.isValid() ||
        qint64(size.width()) * size.height() > PictureLimits::maxPixels) {
        preview->setPixmap(QPixmap());
        preview->setText(QString());
        return;
    }
    size.scale(QSize(side, side).boundedTo(size), Qt::KeepAspectRatio);
    reader.setScaledSize(size);
    preview->setPixmap(QPixmap::fromImage(reader.read()));
}

} // namespace

QtDialogs::QtDialogs(QWidget *parent) : m_parent(parent) {}

void QtDialogs::showError(const QString &message)
{
    QMessageBox::critical(m_parent, caption(QString()), message);
}

void QtDialogs::showMessage(const QString &message, Icon icon)
{
    QMessageBox box(boxIcon(icon), caption(QString()), message, QMessageBox::Ok, m_parent);
    box.exec();
}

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
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial.font, m_parent, QString(), QFontDialog::DontUseNativeDialog);
    if (!ok)
        return std::nullopt;
    // Qt's font dialog has no colour of its own; the colour stays as it was.
    return FontChoice{font, initial.colour};
}

std::optional<Dialogs::FileChoice> QtDialogs::runFileDialog(const FileRequest &request, bool save)
{
    QFileDialog dialog(m_parent, request.title, request.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Replacing is the caller's business: the picture save replaces without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        dialog.selectNameFilter(request.filters.value(request.filterIndex));
    }
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (request.picturePreview) {
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            auto *preview = new QLabel(&dialog);
            preview->setObjectName(QStringLiteral("picturePreview"));
            preview->setFixedSize(208, 208);
            preview->setAlignment(Qt::AlignCenter);
            grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
            QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                             [preview](const QString &path) { showPreview(preview, path); });
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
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
    QPrintDialog dialog(&printer, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> QtDialogs::inputText(const QString &title, const QString &prompt, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<Dialogs::FindRequest> QtDialogs::find(const FindRequest &initial)
{
    QDialog dialog(m_parent);
    dialog.setWindowTitle(QStringLiteral("Find"));
    auto *grid = new QGridLayout(&dialog);
    auto *what = new QLineEdit(initial.text, &dialog);
    what->setObjectName(QStringLiteral("findWhat"));
    auto *wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), &dialog);
    wholeWord->setChecked(initial.wholeWord);
    auto *matchCase = new QCheckBox(QStringLiteral("Match &case"), &dialog);
    matchCase->setChecked(initial.matchCase);
    auto *up = new QRadioButton(QStringLiteral("&Up"), &dialog);
    auto *down = new QRadioButton(QStringLiteral("&Down"), &dialog);
    (initial.down ? down : up)->setChecked(true);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    grid->addWidget(new QLabel(QStringLiteral("Fi&nd what:"), &dialog), 0, 0);
    grid->addWidget(what, 0, 1, 1, 2);
    grid->addWidget(wholeWord, 1, 0, 1, 2);
    grid->addWidget(up, 1, 2);
    grid->addWidget(matchCase, 2, 0, 1, 2);
    grid->addWidget(down, 2, 2);
    grid->addWidget(buttons, 3, 0, 1, 3);
    if (dialog.exec() != QDialog::Accepted || what->text().isEmpty())
        return std::nullopt;
    return FindRequest{what->text(), matchCase->isChecked(), wholeWord->isChecked(), down->isChecked()};
}
