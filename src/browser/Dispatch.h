#pragma once

#include <QString>
#include <QStringList>

// What opening the current file does. The first three hand something to the system and show
// nothing, so the caption, the file-name line and shown_path keep describing the file shown
// before; the last three put the file on a surface.
enum class OpenAction {
    OpenAddress,      // the clicked zone's command holds a web address: the default handler opens it
    StartZoneProgram, // the clicked zone's command names a program: started as written
    StartFile,        // the file is a program or shortcut: started from its folder
    ShowWebPage,      // unless html_source asks for the page's text
    ShowPicture,
    ShowText, // everything else, names without an extension included
};

struct OpenDecision {
    OpenAction action = OpenAction::ShowText;
    // The zone command for OpenAddress and StartZoneProgram, else folder + the file name.
    QString target;
};

// The decision for the file `fileName` in `folder`. `zoneCommand` is the command of the map
// zone whose click led here, and empty for every other caller. A zone command wins over the
// file: it is an address when it contains "http:" or "https:" anywhere (case-sensitive, so
// "HTTP:" is not), else a program when the extension of its name part is a program one.
// A zone command that is neither leaves the decision to the file's extension.
OpenDecision decideOpen(const QString &folder, const QString &fileName, const QString &zoneCommand,
                        bool html_source);

// The folder the current file is opened from. In the history view the file belongs to the
// line at the list's current row, wherever cur_path points; `currentRow` is -1 when the list
// has no valid current index. A row that names no line falls back to cur_path.
QString folderOfCurrentFile(bool hist_view, const QStringList &hist_list, int currentRow,
                            const QString &cur_path);

// A desktop entry (".desktop", any case) is started only when the platform trusts it; the
// dispatcher asks before every start of one. True for a path or name of one.
bool isDesktopEntry(const QString &path);
// True when `decision` would start a desktop entry: a file or a zone's program.
bool startsDesktopEntry(const OpenDecision &decision);
