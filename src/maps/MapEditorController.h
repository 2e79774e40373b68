#pragma once

#include "shell/FormContext.h"

#include <QObject>

class MapViewController;
class QAction;
class QMenu;
class QTimer;
class QToolButton;

// The map editor on the picture strip. Its switch but_work holds the editor's
// state in its caption ("work" off, "edit" on), which hover and clicks on the map
// read; the map menu HIMGmenu saves or deletes the map, and Timer2 is the hold
// timer of a press on the surface. The tools and the switch's own command arrive
// with the editor; until then the switch stays hidden and off.
class MapEditorController : public QObject {
    Q_OBJECT
public:
    MapEditorController(const FormContext &ctx, MapViewController &mapView, QObject *parent = nullptr);

    QToolButton *but_work = nullptr; // "Edit HIM-file"
    QTimer *Timer2 = nullptr;        // 200 ms, once
    QMenu *HIMGmenu = nullptr;
    QAction *SaveHIMfile1 = nullptr;
    QAction *DeleteHIMfile1 = nullptr;

    bool editorOn() const;
    // Showing any file switches the editor off.
    void leaveMapEditing();
    void popUpMapMenu(QPoint global);
    void but_savezoneClick();
    void but_delzoneClick();

private:
    FormContext m_ctx;
    MapViewController &m_mapView;
};
