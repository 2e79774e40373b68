#pragma once

#include "shell/FormContext.h"

#include <QObject>
#include <QPoint>

#include <optional>

class DragManager;
class MapViewController;
class QAction;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;
class TForm3;

// The map editor on the picture strip. Its switch but_work holds the editor's
// state in its caption ("work" off, "edit" on), which hover and clicks on the map
// read. Three tools place a new hot zone, text or icon at the next press on the
// surface; the map menu HIMGmenu changes the zone under the pointer and saves or
// deletes the map; the selection frame Shape1 moves and resizes zones through the
// window's own drag, and Timer2 is the hold that turns a press into a drag.
class MapEditorController : public QObject {
    Q_OBJECT
public:
    MapEditorController(const FormContext &ctx, MapViewController &mapView, QObject *parent = nullptr);
    ~MapEditorController() override;

    QToolButton *but_work = nullptr;    // "Edit HIM-file"
    QToolButton *but_newzone = nullptr; // "New zone"
    QToolButton *but_text = nullptr;    // "New text"
    QToolButton *but_newicon = nullptr; // "New icon"
    QToolButton *but_delzone = nullptr; // "Delete HIM-file"
    QToolButton *but_savezone = nullptr; // "Save HIM-file"
    QTimer *Timer2 = nullptr;           // 200 ms, once
    QMenu *HIMGmenu = nullptr;
    QAction *New1 = nullptr;
    QAction *Zone1 = nullptr;
    QAction *Textzone1 = nullptr;
    QAction *Icon1 = nullptr;
    QAction *N11 = nullptr;
    QAction *Filename1 = nullptr;
    QAction *Hint1 = nullptr;
    QAction *Font2 = nullptr;
    QAction *Changeicon1 = nullptr;
    QAction *color1 = nullptr;
    QAction *N9 = nullptr;
    QAction *Delete2 = nullptr;
    QAction *N10 = nullptr;
    QAction *SaveHIMfile1 = nullptr;
    QAction *DeleteHIMfile1 = nullptr;
    QAction *N12 = nullptr;
    QAction *ExportHTML1 = nullptr; // the map as a web page
    QAction *ImportHTML1 = nullptr; // zones from a web page's image map, with the editor on
    TForm3 *Form3 = nullptr;
    DragManager *drag = nullptr;

    bool editorOn() const;
    // Showing any file switches the editor off.
    void leaveMapEditing();
    void popUpMapMenu(QPoint global);
    void but_savezoneClick();
    void but_delzoneClick();

    void but_workClick();
    void but_newzoneClick();
    void but_textClick();
    void but_newiconClick();

    // A press on the surface (x, y in surface pixels); the hold timer; a press on
    // and a move over the frame (x, y in frame pixels).
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Timer2Timer();
    void Shape1MouseDown(Qt::MouseButton button, int x, int y);
    void Shape1MouseMove(int x, int y);

    void HIMGmenuPopup();
    void Filename1Click();
    void Hint1Click();
    void Font2Click();
    void Changeicon1Click();
    void color1Click();
    void Delete2Click();
    void ExportHTML1Click();
    void ImportHTML1Click();

    // The record of a new hot zone still waiting for its file, if any.
    std::optional<int> newZonePending() const { return m_pending; }
    QString dragObject() const { return m_dragObj; }
    QString dragState() const { return m_dragState; }

Q_SIGNALS:
    // The picture surface itself is being dragged, or no longer.
    void surfaceDragged(bool dragged);
    // A file is being shown: what the map on show had selected is left behind.
    void mapLeft();

private:
    bool Panel_mainDragOver(QWidget *sender, QWidget *dragged, QPoint p);
    bool Shape1DragOver(QWidget *dragged, QPoint p);
    void Panel_mainDragDrop(QPoint p);
    void Image1DragDrop(QPoint p);
    void Shape1DragDrop();
    void frameFollows(QPoint inDisplayArea);
    void askNewZoneFile();
    void toggleTool(Qt::CursorShape tool);
    void createAt(Qt::CursorShape tool, int x, int y);
    void finishNewText(int off);
    void finishNewIcon(int off);
    // zoom_k from the surface and its picture; false while the picture has no width.
    bool recomputeZoom();
    QPoint keptInside(QPoint surfaceTopLeft) const;
    bool zoneAtHand() const;
    void commandChosen(const QString &command);
    std::optional<QString> chooseFileFor(const QString &current);
    QString picturePath() const;

    FormContext m_ctx;
    MapViewController &m_mapView;
    QList<QToolButton *> m_tools;
    QString m_dragObj = QStringLiteral("image");
    QString m_dragState;
    QPoint m_down;
    QPoint m_grab;
    std::optional<int> m_pending;
    int m_form3Off = -1;
};
