#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Finding the zone of a map under the pointer, and what a zone's command means.
// Logic only: the window's handlers read the controls, ask here, and write the
// controls back.
namespace ZoneHitTest
{

// Where the record at off is shown on a surface scaled by zoom: left, top,
// width and height each scaled by the same ratio and rounded to the nearest
// integer, halves to the even neighbour. Nothing when one of the four values is
// missing or not a number (a damaged list), or the zone lies absurdly far out.
std::optional<QRect> shownRect(const QStringList &lines, int off, double zoom);

// True when the point lies on the rectangle shown for a zone; all four edges
// count, so a 10 x 10 zone at 0,0 takes x and y from 0 to 10 inclusive.
bool contains(const QRect &shown, const QPoint &p);

struct Hit {
    int off = 0;       // first line of the record hit last in file order
    QRect shown;       // its rectangle on the surface
    bool hint = false; // some record hit is not a text zone ("t1"): the hint pops up
};

// Tests every record, in file order, against the point on the surface. Where
// zones overlap the one latest in the file wins. Nothing when no zone is hit.
std::optional<Hit> hitAt(const QStringList &lines, double zoom, const QPoint &p);

// The same search for a pointer that keeps moving over one map: the records'
// rectangles are read and scaled once, and again only when the list or the
// zoom changes, so a move over a thousand zones stays far cheaper than a repaint.
class ZoneTable
{
public:
    std::optional<Hit> hitAt(const QStringList &lines, double zoom, const QPoint &p);

private:
    struct Zone {
        QRect shown;
        int off;
        bool text;
    };
    void rebuild(const QStringList &lines, double zoom);

    // A shared copy of the list the table was built from: any change to the
    // window's list detaches it from this copy, which is how a change is noticed.
    QStringList m_lines;
    double m_zoom = 0;
    bool m_built = false;
    std::vector<Zone> m_zones; // well-formed records only, in file order
};

// What a click on a zone does with its command; the words are compared exactly,
// case included.
enum class Action {
    About,    // "about": the about panel toggles
    Minimize, // "minimize"
    Quit,     // "quit": the window closes the normal way
    Shutdown, // "shutdown"
    Restart,  // "restart"
    Start,    // a program, shortcut or web address: started, the picture stays
    Document, // anything else: shown in the viewer
};
Action classify(const QString &command);

// The document a command names: its folder (empty when the command has none) and
// its file name. A relative folder is taken from the current folder, so the
// current folder stays a full path.
struct Document {
    QString folder;
    QString file;
};
Document documentOf(const QString &command, const QString &currentFolder);

} // namespace ZoneHitTest
