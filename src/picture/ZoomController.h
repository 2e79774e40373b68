#pragma once

#include <QObject>

class TForm1;

// Zoom and placement of the picture surface: the six zoom commands, the pop-up
// panel Panel_zoom with its buttons and but_zoom on the picture strip.
class ZoomController : public QObject {
    Q_OBJECT
public:
    explicit ZoomController(TForm1 &form);

    void ZoomIn();
    void ZoomOut();

private:
    TForm1 &f;
};
