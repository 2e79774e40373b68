#pragma once

#include "browser/History.h"
#include "shell/FormContext.h"

#include <QObject>

class FileListController;

// The history of viewed files: recording, back and forward, and showing the
// history in the file list.
class HistoryController : public QObject {
    Q_OBJECT
public:
    HistoryController(const FormContext &ctx, FileListController &fileList, QObject *parent = nullptr);

    void AddToHistory();
    void speedbutton2Click(); // back (the Labelback hot spot)
    void SpeedButton3Click(); // forward (the Labelforward hot spot), not the red filter button
    void ShowHistory();
    void SpeedButton1Click(); // the menu entry "History", not the blue filter button

private:
    void historyStep(HistoryDirection direction);

    FormContext m_ctx;
    FileListController &m_fileList;
};
