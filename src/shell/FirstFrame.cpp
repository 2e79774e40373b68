#include "shell/FirstFrame.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

const QImage *firstFrameImage(QWidget &window)
{
    // Only stores that make their image when resized: a Wayland store takes a new buffer at
    // the start of every paint and has none to give before it.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen"))
        return nullptr;
    QBackingStore *store = window.isWindow() ? window.backingStore() : nullptr;
    if (!store)
        return nullptr;
    // The size the first paint asks for (it resizes only to another size).
    store->resize(window.size());
    QPaintDevice *device = store->paintDevice();
    return device && device->devType() == QInternal::Image ? static_cast<const QImage *>(device) : nullptr;
}
