#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdint>

// The program's settings key: named values of two forms, 32-bit numbers and
// strings, kept in one JSON file per user. Opening reads the file; close() writes
// it back atomically, and only when a value was actually changed, so a session
// that changes nothing leaves the file's bytes and time stamp alone.
//
// Reading a value of the wrong form throws GlimError naming the value, the way the
// registry reader of the original toolkit did. A file that is not valid JSON is
// moved aside (never overwritten) and reported through problem(); a file that
// cannot be read makes the key read-only for the session.
class SettingsKey {
public:
    explicit SettingsKey(QString filePath);
    ~SettingsKey();
    SettingsKey(const SettingsKey &) = delete;
    SettingsKey &operator=(const SettingsKey &) = delete;

    bool valueExists(const QString &name) const;

    // Throw GlimError when the value is missing or of the other form.
    int32_t readInteger(const QString &name) const;
    bool readBool(const QString &name) const;
    QString readString(const QString &name) const;

    void writeInteger(const QString &name, int32_t value);
    void writeBool(const QString &name, bool value);
    void writeString(const QString &name, const QString &value);

    // Write only when the value is missing, differs, or is of the wrong form.
    void writeIntegerIfChanged(const QString &name, int32_t value);
    void writeBoolIfChanged(const QString &name, bool value);
    void writeStringIfChanged(const QString &name, const QString &value);

    // Writes the file if anything changed; throws GlimError naming the file on failure.
    void close();

    // A message for the user about a damaged or unreadable file found at open; empty if none.
    QString problem() const { return m_problem; }
    QString filePath() const { return m_path; }

private:
    bool integerEquals(const QString &name, int32_t value) const;

    QString m_path;
    QJsonObject m_values;
    QString m_problem;
    bool m_dirty = false;
    bool m_readOnly = false;
    bool m_closed = false;
};
