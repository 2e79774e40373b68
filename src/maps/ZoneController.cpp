#include "maps/ZoneController.h"

#include "shell/TForm1.h"

ZoneController::ZoneController(TForm1 &form) : QObject(&form), f(form) {}
