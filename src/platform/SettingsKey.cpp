/*
 * Keeps the settings as one JSON object in memory: the constructor loads it, reads and writes
 * touch only that object, and close() puts it on disk. Writers mark the key dirty, and close()
 * writes only a dirty key that is not read-only. The destructor saves nothing, so changes are lost
 * unless close() is called. The IfChanged writers compare first, which keeps an unchanged key from
 * being marked dirty.
 */
#include "platform/SettingsKey.h"

#include "core/AtomicWrite.h"
#include "core/GlimError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace {

QString invalidType(const QString &name)
{
    return QStringLiteral("Invalid data type for '%1'").arg(name);
}

QString missingValue(const QString &name)
{
    return QStringLiteral("Failed to get data for '%1'").arg(name);
}

// A stored number is a registry DWORD: any integer that fits 32 bits, read either
// signed or unsigned (colours with the top bit set are stored unsigned).
bool asInteger(const QJsonValue &v, int32_t &out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // A double holds every 32-bit integer exactly, so only fractions and numbers outside the
    // joined signed and unsigned ranges are refused here.
    if (std::floor(d) != d || d < -2147483648.0 || d > 4294967295.0)
        return false;
    // Goes through 64 bits because converting a negative double straight to an unsigned type is
    // undefined. Both -1 and 4294967295 come out as -1.
    out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(d)));
    return true;
}

QString asideName(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = path + QStringLiteral(".damaged-") + stamp;
    // A second damaged file within the same second gets "-2", the next "-3", so an earlier one
    // keeps its name.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".damaged-") + stamp + QStringLiteral("-%1").arg(n);
    return candidate;
}

} // namespace

SettingsKey::SettingsKey(QString filePath) : m_path(std::move(filePath))
{
    QFile f(m_path);
    if (!f.exists())
        return; // a missing key is created on the first write
    if (!f.open(QIODevice::ReadOnly)) {
        // Read-only keeps close() from replacing contents that were never seen.
        m_readOnly = true;
        m_problem = QStringLiteral("The settings file %1 cannot be read (%2). Glimmerdeck starts with its "
                                   "default settings and will not change that file.")
                        .arg(m_path, f.errorString());
        return;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    // An empty file, or valid JSON whose top level is an array, counts as damaged too.
    if (err.error == QJsonParseError::NoError && doc.isObject()) {
        m_values = doc.object();
        return;
    }
    // Keep the damaged file for the user; the next write starts a fresh one.
    const QString aside = asideName(m_path);
    if (QFile::rename(m_path, aside)) {
        m_problem = QStringLiteral("The settings file %1 is damaged and was kept as %2. Glimmerdeck starts "
                                   "with its default settings.")
                        .arg(m_path, aside);
    } else {
        // The damaged file is still at m_path, so close() must not write over it.
        m_readOnly = true;
        m_problem = QStringLiteral("The settings file %1 is damaged. Glimmerdeck starts with its default "
                                   "settings and will not change that file.")
                        .arg(m_path);
    }
}

SettingsKey::~SettingsKey() = default;

bool SettingsKey::valueExists(const QString &name) const
{
    return m_values.contains(name);
}

int32_t SettingsKey::readInteger(const QString &name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd())
        throw GlimError(missingValue(name));
    int32_t v = 0;
    if (!asInteger(*it, v))
        throw GlimError(invalidType(name));
    return v;
}

bool SettingsKey::readBool(const QString &name) const
{
    // Any non-zero number is true. A JSON true or false is not a number and throws as the wrong
    // form.
    return readInteger(name) != 0;
}

QString SettingsKey::readString(const QString &name) const
{
    const auto it = m_values.constFind(name);
    if (it == m_values.constEnd())
        throw GlimError(missingValue(name));
    if (!it->isString())
        throw GlimError(invalidType(name));
    return it->toString();
}

// Marks the key dirty even when the value is the one already stored; -1 is stored as 4294967295.
void SettingsKey::writeInteger(const QString &name, int32_t value)
{
    // Stored unsigned, as the registry shows a DWORD.
    m_values.insert(name, double(static_cast<uint32_t>(value)));
    m_dirty = true;
}

void SettingsKey::writeBool(const QString &name, bool value)
{
    writeInteger(name, value ? 1 : 0);
}

void SettingsKey::writeString(const QString &name, const QString &value)
{
    m_values.insert(name, value);
    m_dirty = true;
}

bool SettingsKey::integerEquals(const QString &name, int32_t value) const
{
    const auto it = m_values.constFind(name);
    int32_t stored = 0;
    // Compares after conversion, so a stored 4294967295 equals -1. A missing or malformed value
    // equals nothing and gets written.
    return it != m_values.constEnd() && asInteger(*it, stored) && stored == value;
}

void SettingsKey::writeIntegerIfChanged(const QString &name, int32_t value)
{
    if (!integerEquals(name, value))
        writeInteger(name, value);
}

void SettingsKey::writeBoolIfChanged(const QString &name, bool value)
{
    // Any non-zero number already reads as true; keep it.
    const auto it = m_values.constFind(name);
    int32_t stored = 0;
    // With true asked for, a stored 5 stays 5; a missing or malformed value falls through and is
    // replaced.
    if (it != m_values.constEnd() && asInteger(*it, stored) && (stored != 0) == value)
        return;
    writeBool(name, value);
}

void SettingsKey::writeStringIfChanged(const QString &name, const QString &value)
{
    const auto it = m_values.constFind(name);
    if (it != m_values.constEnd() && it->isString() && it->toString() == value)
        return;
    writeString(name, value);
}

void SettingsKey::close()
{
    if (m_closed)
        return;
    // Set before anything can throw: after a failed close() a second call returns at once, and
    // values written later stay in memory.
    m_closed = true;
    if (!m_dirty || m_readOnly)
        return;
    const QFileInfo info(m_path);
    // Succeeds when the folder is already there; on a first run it creates the missing parents as
    // well.
    if (!QDir().mkpath(info.absolutePath()))
        throw GlimError(QStringLiteral("Cannot create the folder %1 for the settings").arg(info.absolutePath()));
    writeFileAtomically(m_path, QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    m_dirty = false;
}
