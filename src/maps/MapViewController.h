#pragma once

#include "maps/HimFile.h"
#include "shell/FormContext.h"

#include <QObject>
#include <QSet>

// The picture's map on the surface: loading it after the picture, rendering it,
// offering to save it and saving it.
class MapViewController : public QObject {
    Q_OBJECT
public:
    explicit MapViewController(const FormContext &ctx, QObject *parent = nullptr);

    void LoadHim(const QString &folder);
    void RenderMap();
    // RenderMap keeping the current zoom and position.
    void RedrawMap();
    void AskSaveHim();
    // Writes the map with the surface's current place and size and the display
    // area's colour; throws GlimError naming the file when it cannot.
    void saveHim();

private:
    FormContext m_ctx;
    HimEncoding m_himEncoding;
    QSet<QString> m_reportedDamage; // damaged maps the user was told about
};
