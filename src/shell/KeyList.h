#pragma once

#include <QList>
#include <QString>

// The program's keys: one table that the about panel shows and the command
// line's help prints, so that the two never disagree with what the keys do.
namespace KeyList
{

struct Binding {
    QString keys;   // as the user types them, e.g. "Alt+Left / Alt+Right"
    QString action; // what they do, and where they act when not everywhere
};

QList<Binding> bindings();

// The table as plain text, one binding a line with the keys padded to one
// column, for a terminal.
QString plainText();

// The table as rich text for a label.
QString richText();

} // namespace KeyList
