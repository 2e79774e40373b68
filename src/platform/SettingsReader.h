#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class SettingsKey;

// Reads the settings at start so that one bad value cannot stop the rest: a value
// of the wrong form (or a required one that is missing) is noted with the message
// that names it and read as missing, so that its default applies.
class SettingsReader {
public:
    explicit SettingsReader(const SettingsKey &key) : m_key(key) {}

    // Nothing when the value is missing or cannot be read.
    std::optional<int32_t> integer(const QString &name);
    std::optional<bool> flag(const QString &name);
    std::optional<QString> string(const QString &name);
    // As integer() and string(), but a missing value is a failure too.
    std::optional<int32_t> requiredInteger(const QString &name);
    std::optional<QString> requiredString(const QString &name);

    // The names that could not be read, and one message for each, in reading order.
    const QStringList &unreadable() const { return m_unreadable; }
    const QStringList &messages() const { return m_messages; }

private:
    template <typename Read>
    auto attempt(const QString &name, bool required, Read read) -> std::optional<decltype(read())>;

    const SettingsKey &m_key;
    QStringList m_unreadable;
    QStringList m_messages;
};
