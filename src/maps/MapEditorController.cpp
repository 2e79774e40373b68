#include "maps/MapEditorController.h"

#include "core/GlimError.h"
#include "maps/HimFile.h"
#include "maps/MapViewController.h"
#include "picture/surface/PictureSurface.h"
#include "shell/Dialogs.h"
#include "shell/Guard.h"
#include "shell/controls/ControlFactory.h"
#include "shell/controls/Controls.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

using namespace ControlFactory;

namespace {
const QString kOff = QStringLiteral("work");
const QString kOn = QStringLiteral("edit");
} // namespace

MapEditorController::MapEditorController(const FormContext &ctx, MapViewController &mapView, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_mapView(mapView)
{
    but_work = stripButton(m_ctx.ui.panelpicture, "but_work", QRect(4, 2, 40, 24), kOff,
                           QStringLiteral("Edit HIM-file"));
    but_work->hide();

    Timer2 = named(new QTimer(this), "Timer2");
    Timer2->setInterval(200);
    Timer2->setSingleShot(true);

    HIMGmenu = named(new QMenu(m_ctx.ui.Panel_main->window()), "HIMGmenu");
    SaveHIMfile1 = named(HIMGmenu->addAction(QStringLiteral("Save HIM file")), "SaveHIMfile1");
    DeleteHIMfile1 = named(HIMGmenu->addAction(QStringLiteral("Delete HIM file")), "DeleteHIMfile1");
    connectGuarded(SaveHIMfile1, &QAction::triggered, this, m_ctx.dialogs, &MapEditorController::but_savezoneClick);
    connectGuarded(DeleteHIMfile1, &QAction::triggered, this, m_ctx.dialogs, &MapEditorController::but_delzoneClick);
}

bool MapEditorController::editorOn() const
{
    return but_work->text() == kOn;
}

void MapEditorController::leaveMapEditing()
{
    but_work->setText(kOff);
    m_ctx.ui.Shape1->hide();
    m_ctx.ui.Image1->setCursor(Qt::ArrowCursor);
}

void MapEditorController::popUpMapMenu(QPoint global)
{
    HIMGmenu->popup(global);
}

void MapEditorController::but_savezoneClick()
{
    m_mapView.saveHim();
    m_ctx.st.map_changed = false;
}

void MapEditorController::but_delzoneClick()
{
    const QString &him = m_ctx.st.him_file;
    if (!HimFile::exists(him))
        return;
    if (m_ctx.dialogs.ask(QStringLiteral("Delete the HIM-file for this picture?"), QString(),
                          Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    QFile file(him);
    if (!file.remove())
        throw GlimError(QStringLiteral("Cannot delete the HIM-file %1: %2").arg(him, file.errorString()));
    m_ctx.routines.ShowFile();
}
