#include "picture/ZoomController.h"

#include "shell/TForm1.h"

ZoomController::ZoomController(TForm1 &form) : QObject(&form), f(form) {}

void ZoomController::ZoomIn() {}

void ZoomController::ZoomOut() {}
