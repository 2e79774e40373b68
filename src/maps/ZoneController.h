#pragma once

#include <QObject>

class TForm1;
class QMouseEvent;

// A live map: hit-testing the zone under the pointer on the picture surface and
// running the command of a clicked zone.
class ZoneController : public QObject {
    Q_OBJECT
public:
    explicit ZoneController(TForm1 &form);

private:
    TForm1 &f;
};
