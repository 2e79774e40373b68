#pragma once

#include "picture/Zoom.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <cstdint>

// What the display area shows, with the numbers the program has always used.
enum class ViewKind { Text = 0, Picture = 1, WebPage = 2, StartPanel = 999 };

// The shared program state, owned by the main window for the whole run. Colours
// are Windows colour values (see core/WinColor.h), as they are stored.
struct ProgramState {
    // Current folder, a full path ending with "/"; empty exactly while the
    // top-level view is shown.
    QString cur_path;
    QString cur_file;
    QString shown_path;

    ViewKind view_kind = ViewKind::Text;
    // File-list filter: a file kind, or 6 for all.
    int show_kind = 6;

    QStringList hist_list;
    int hist_pos = -1;
    int hist_count = 0;
    bool hist_view = false;

    QStringList him_list;
    QString him_file;
    bool map_changed = false;

    int zone_off = 0;
    QString zone_kind;
    QString zone_cmd;
    int mouse_x = 0;
    int mouse_y = 0;

    double zoom_k = 1.0;
    // How the picture surface was placed, to place it again when the display
    // area changes size.
    Zoom::Shown shown_placement;

    uint32_t main_bgcolor = 0;
    uint32_t editor_bgcolor = 0;
    QFont editor_font;
    // The colour of editor_font (a font carries no colour here), as stored.
    uint32_t editor_fontcolor = 0x00FFFFFF;

    QString cp_mode = QStringLiteral("win");
    bool toolbar_on = false;
    bool bar_autohide = false;
    QString logo_file;
    bool html_source = false;

    // Last pointer position, in screen coordinates, of a window move or resize.
    int move_x = 0;
    int move_y = 0;
};
