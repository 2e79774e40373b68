/*
 * Each reader hands the matching SettingsKey call to attempt(), which turns a GlimError into an
 * empty result and records the name with its message.
 */
#include "platform/SettingsReader.h"

#include "core/GlimError.h"
#include "platform/SettingsKey.h"

template <typename Read>
auto SettingsReader::attempt(const QString &name, bool required, Read read) -> std::optional<decltype(read())>
{
    // A missing optional value ends here without a note; a required one goes on to the read, whose
    // exception supplies the message.
    if (!required && !m_key.valueExists(name))
        return std::nullopt;
    try {
        return read();
    } catch (const GlimError &e) {
        // A name read twice is noted once, and both lists grow together, so equal indexes belong
        // together.
        if (!m_unreadable.contains(name)) {
            m_unreadable.append(name);
            m_messages.append(e.message());
        }
        return std::nullopt;
    }
}

std::optional<int32_t> SettingsReader::integer(const QString &name)
{
    return attempt(name, false, [&] { return m_key.readInteger(name); });
}

std::optional<bool> SettingsReader::flag(const QString &name)
{
    return attempt(name, false, [&] { return m_key.readBool(name); });
}

std::optional<QString> SettingsReader::string(const QString &name)
{
    return attempt(name, false, [&] { return m_key.readString(name); });
}

std::optional<int32_t> SettingsReader::requiredInteger(const QString &name)
{
    return attempt(name, true, [&] { return m_key.readInteger(name); });
}

std::optional<QString> SettingsReader::requiredString(const QString &name)
{
    return attempt(name, true, [&] { return m_key.readString(name); });
}
