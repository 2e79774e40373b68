#pragma once

#include "shell/FormContext.h"

#include <QObject>

class FileListController;
class StartupPrefetch;

// The open dispatcher: the one routine that shows or starts a file, and the tool
// strip that belongs to the visible surface.
class OpenDispatcher : public QObject {
    Q_OBJECT
public:
    OpenDispatcher(const FormContext &ctx, FileListController &fileList, QObject *parent = nullptr);

    // zoneCommand is the command of a clicked map zone, handed over only by the
    // zone click; every other caller passes none.
    void ShowFile(const QString &zoneCommand = QString());
    void ShowToolPanel();

    // The picture decoded ahead at start-up: the first ShowFile of that file takes it
    // instead of decoding the file again.
    void setPrefetch(StartupPrefetch *prefetch) { m_prefetch = prefetch; }

private:
    QString fileFolder() const;

    FormContext m_ctx;
    FileListController &m_fileList;
    StartupPrefetch *m_prefetch = nullptr;
};
