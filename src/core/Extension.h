#pragma once

#include <QString>

// The extension of a name: the text from its last "." to its end, dot included,
// with only the letters A-Z lower-cased (other characters compare exactly).
// A name without a dot has the empty extension.
QString fileExtension(const QString &name);

// Lower-cases the letters A-Z only.
QString asciiLower(const QString &text);

// Splits a full path into its folder part (with the trailing separator) and its name.
QString folderPart(const QString &path);
QString namePart(const QString &path);
