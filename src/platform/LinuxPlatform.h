#pragma once

#include "platform/Platform.h"

class LinuxPlatform final : public Platform {
public:
    QString settingsFile() const override;
    QString programFolder() const override;
    bool clientPlacementAllowed() const override;
    void openDocument(const QString &target) override;
    void startFile(const QString &path) override;
    void endSession(SessionEnd how) override;
    QList<Volume> volumes() const override;
    QString desktopFolder() const override;
    QString programsFolder() const override;
    void openControlPanel() override;
};
