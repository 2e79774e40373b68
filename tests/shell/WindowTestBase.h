/*
 * Runs tests against a real TForm1 whose platform and dialogs are test doubles. A test may first
 * write settings with store(), then call open(), act on the form, and read the result through
 * captions() or stored(). The form, the platform fake and the helpers share one temporary folder,
 * and the dialog script is checked when the fixture is destroyed.
 */
#pragma once

#include "browser/FileListController.h"
#include "browser/FileListModel.h"
#include "browser/HistoryController.h"
#include "maps/MapEditorController.h"
#include "picture/BackgroundController.h"
#include "picture/SlideShowController.h"
#include "shell/AboutController.h"
#include "shell/ChromeController.h"
#include "shell/Guard.h"
#include "shell/TForm1.h"
#include "views/TextController.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

// The captions the file list shows, in order.
inline QStringList captions(const TForm1 &f)
{
    QStringList out;
    for (const ListEntry &e : f.fileList->fileListModel->entries())
        out << e.caption;
    return out;
}

// Builds the real main window with the platform fake and scripted dialogs, in a
// temporary folder that holds the settings file and the "program folder".
struct WindowTest : ::testing::Test {
    // Stays the first member: the paths below are initialised from it in declaration order, and
    // being destroyed last it removes the folder after the other members are gone.
    QTemporaryDir tmp;
    QString settingsPath = tmp.path() + QStringLiteral("/config/Kestrova/Glimmerdeck.json");
    QString programDir = tmp.path() + QStringLiteral("/prog/");
    FakePlatform platform{settingsPath, programDir};
    ScriptedDialogs dialogs;

    // Creates the program folder only; the settings folder does not exist until store() or the
    // program makes it.
    WindowTest() { QDir().mkpath(programDir); }

    std::unique_ptr<TForm1> open(const QString &argument = QString())
    {
        auto form = std::make_unique<TForm1>(platform, dialogs, StartOptions{argument});
        return form;
    }

    void store(const QByteArray &json)
    {
        QDir().mkpath(QFileInfo(settingsPath).absolutePath());
        writeFileBytes(settingsPath, json);
    }

    QJsonObject stored() const
    {
        // Throws when the settings file cannot be read, but malformed JSON or a top-level array
        // gives an empty object.
        return QJsonDocument::fromJson(readFileBytes(settingsPath)).object();
    }

    static void touch(const QString &path) { writeFileBytes(path, "x"); }
};
