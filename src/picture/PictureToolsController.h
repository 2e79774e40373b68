#pragma once

#include "platform/Platform.h"
#include "shell/FormContext.h"

#include <QObject>

class FileListController;
class QToolButton;

// The picture commands of the picture strip and the file list's menu: the
// clipboard and the wallpaper. The strip's buttons act on the file on
// show (shown_path), the menu entries on the entry the menu was opened for; both
// read the file from disk, never the zoomed, transformed or painted picture.
class PictureToolsController : public QObject {
    Q_OBJECT
public:
    // The wallpaper and clipboard entries of the file list's menu are its own.
    PictureToolsController(const FormContext &ctx, FileListController &fileList, QObject *parent = nullptr);

    QToolButton *b_icopy = nullptr;
    QToolButton *b_wallpcenter = nullptr;
    QToolButton *b_wallptile = nullptr;

    void b_icopyClick();
    void b_wallpcenterClick();
    void b_wallptileClick();
    void Centerwallpaper1Click();
    void Tilewallpaper1Click();
    void Copytoclipboard1Click();

    // The file's own picture on the clipboard, replacing what it held.
    void copyToClipboard(const QString &path);
    void SetWallpaper(const QString &path, Platform::WallpaperStyle style);

private:
    FormContext m_ctx;
    FileListController &m_fileList;
};
