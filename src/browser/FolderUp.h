#pragma once

#include <QString>

// What the step up one folder level from cur_path does.
enum class FolderUpAction {
    // cur_path is empty only while the top-level view is on show: there is nothing above it,
    // the list is only made visible again.
    StayAtTopLevel,
    // The root "/", or a path without any "/" (nothing to take off), leads to the top-level view.
    ShowTopLevel,
    ListParent,
};

struct FolderUpStep {
    FolderUpAction action = FolderUpAction::StayAtTopLevel;
    // ListParent only: the parent folder, ending in "/" (the new cur_path).
    QString parent;
};

// The step up from `cur_path`: its trailing "/" is dropped, then everything after the last
// remaining "/", so "/a/b/" leads to "/a/" and "/a/" to "/".
FolderUpStep folderUpStep(const QString &cur_path);
