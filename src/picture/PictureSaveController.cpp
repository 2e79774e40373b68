/*
 * Saves the picture on the surface: it takes the image, asks for a name until one is settled, then
 * writes a bitmap at once or hands a JPEG to the quality dialog. The last path and filter are kept
 * in members, so each save starts from the previous choice. PictureSave turns the dialog's answer
 * into a path and a format, and cancelling at the name ends the routine with nothing written.
 */
#include "picture/PictureSaveController.h"

#include "core/Extension.h"
#include "core/GlimError.h"
#include "picture/BmpWriter.h"
#include "picture/JpegCodec.h"
#include "picture/PictureSave.h"
#include "picture/PixelTransforms.h"
#include "picture/TForm4.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Dialogs.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>

namespace
{

const QString dialogTitle = QStringLiteral("Save picture");

} // namespace

PictureSaveController::PictureSaveController(const FormContext &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    // Beside the map editor's switch, as the text strip has its save button.
    b_isave = ControlFactory::stripButton(m_ctx.ui.panelpicture, "b_isave", QRect(48, 2, 40, 24),
                                          QStringLiteral("Save"), QStringLiteral("Save"));
    connectGuarded(b_isave, &QToolButton::clicked, this, m_ctx.dialogs, &PictureSaveController::SavePicture);
    Form4 = new TForm4(m_ctx.ui.Panel_main->window(), m_ctx.dialogs);
}

void PictureSaveController::SavePicture()
{
    PictureSurface *surface = m_ctx.ui.Image1;
    if (surface->isHidden())
        return;
    // What is on show now is saved, even if a slide show moves on while the
    // dialogs are open. Sharing the pixels costs nothing until someone changes them.
    const QImage picture = PixelTransforms::opaqueBitmap(surface->picture());
    if (picture.isNull())
        throw GlimError(QStringLiteral("There is no picture to save"));

    Dialogs &dialogs = m_ctx.dialogs;
    Dialogs::FileRequest request;
    request.title = dialogTitle;
    // Before the first choice there is no last path, so the dialog opens in the current folder;
    // later it opens where the last name pointed.
    request.folder = m_lastPath.isEmpty() ? m_ctx.st.cur_path : folderPart(m_lastPath);
    request.fileName = namePart(m_lastPath);
    request.filters = PictureSave::filters();
    request.filterIndex = m_filterIndex;
    request.picturePreview = true;
    PictureSave::Target target;
    for (;;) {
        const std::optional<Dialogs::FileChoice> choice = dialogs.saveFile(request);
        if (!choice)
            return;
        m_filterIndex = choice->filterIndex;
        target = PictureSave::target(choice->path, choice->filterIndex);
        // Remembered before the format and overwrite checks, so a name that was refused is still
        // offered next time.
        m_lastPath = target.path;
        if (target.format == PictureSave::Format::Unknown) {
            dialogs.showMessage(QStringLiteral("\"%1\" was not saved: a picture is saved as a bitmap (.bmp) or as "
                                               "JPEG (.jpg, .jpeg, .jpe).")
                                    .arg(QDir::toNativeSeparators(target.path)),
                                Dialogs::Icon::Warning);
            return;
        }
        // Checked on target.path because target() may have added the extension: for a typed
        // "photo" with the Bitmap filter, the file at risk is "photo.bmp".
        if (!QFileInfo::exists(target.path))
            break;
        const auto answer = dialogs.ask(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                            .arg(QDir::toNativeSeparators(target.path)),
                                        dialogTitle, Dialogs::Buttons::YesNo, Dialogs::Icon::Warning);
        if (answer == Dialogs::Answer::Yes)
            break;
        // Back to the dialog with that name, as a file dialog does.
        request.folder = folderPart(target.path);
        request.fileName = namePart(target.path);
        request.filterIndex = m_filterIndex;
    }

    if (target.format == PictureSave::Format::Bmp) {
        BmpWriter::save(picture, target.path);
        return;
    }
    const QString path = target.path;
    // Both callbacks hold copies of the path, and the first one a copy of the image, so neither
    // depends on this call's locals.
    Form4->showFor([picture, path](int quality) { JpegCodec::save(picture, path, quality); },
                   [this, path] {
                       // The list is filled again only when the file went into the folder it
                       // shows; the comparison ignores case.
                       if (folderPart(path).compare(m_ctx.st.cur_path, Qt::CaseInsensitive) == 0)
                           m_ctx.routines.FillFileList();
                   });
}
