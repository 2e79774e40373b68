#pragma once

#include "platform/Platform.h"

#include <QStringList>

// A platform that starts nothing and records what it was asked to do.
class FakePlatform final : public Platform {
public:
    FakePlatform(QString settingsFile, QString programFolder)
        : m_settings(std::move(settingsFile)), m_program(std::move(programFolder))
    {
    }

    QString settingsFile() const override { return m_settings; }
    QString programFolder() const override { return m_program; }
    bool clientPlacementAllowed() const override { return clientPlacement; }
    void openDocument(const QString &target) override { opened.append(target); }
    void startFile(const QString &path) override { started.append(path); }
    void endSession(SessionEnd how) override { sessionEnds.append(how); }
    QList<Volume> volumes() const override { return fakeVolumes; }
    QString desktopFolder() const override { return desktop; }
    QString programsFolder() const override { return programs; }
    void openControlPanel() override { ++controlPanelOpened; }

    bool clientPlacement = true;
    QStringList opened;
    QStringList started;
    QList<SessionEnd> sessionEnds;
    QList<Volume> fakeVolumes;
    QString desktop;
    QString programs;
    int controlPanelOpened = 0;

private:
    QString m_settings;
    QString m_program;
};
