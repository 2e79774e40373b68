// libFuzzer target: arbitrary bytes as the settings file. Opening and reading every value the
// program reads must not crash; a value read is the value stored; saving must keep what it could
// not read and every value it did not change; a damaged file is kept aside byte for byte.
#include "core/GlimError.h"
#include "platform/SettingsKey.h"
#include "platform/SettingsReader.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace
{

const QString &folder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/fuzz_settings-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_settings-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

// The names the program reads at start, and their forms.
enum class Form { Integer, Flag, String, RequiredInteger, RequiredString };
const struct {
    const char *name;
    Form form;
} kValues[] = {
    {"codepages", Form::String},     {"bar side", Form::Flag},           {"toolside", Form::Flag},
    {"toolbar", Form::Flag},         {"fontsize", Form::Integer},        {"top", Form::Integer},
    {"left", Form::Integer},         {"height", Form::Integer},          {"width", Form::Integer},
    {"fontname", Form::String},      {"fontcolor", Form::Integer},       {"windcolor", Form::Integer},
    {"imgcolor", Form::Integer},     {"fontstyle", Form::Integer},       {"uselogo", Form::Flag},
    {"logo", Form::RequiredString},  {"logotop", Form::RequiredInteger}, {"logoleft", Form::RequiredInteger},
    {"path", Form::String},
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir dir(folder());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    const QString path = folder() + QStringLiteral("/settings.json");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &error);
    const bool readable = error.error == QJsonParseError::NoError && parsed.isObject();
    const QJsonObject stored = readable ? parsed.object() : QJsonObject();

    QStringList unread;
    {
        SettingsKey key(path);
        if (readable != key.problem().isEmpty())
            std::abort();
        SettingsReader read(key);
        for (const auto &v : kValues) {
            const QString name = QString::fromLatin1(v.name);
            bool got = false;
            const auto check = [&got](const auto &value, const auto &held) {
                got = true;
                if (!(value == held))
                    std::abort(); // the reader must give what the key holds
            };
            switch (v.form) {
            case Form::Integer:
                if (const auto i = read.integer(name))
                    check(*i, key.readInteger(name));
                break;
            case Form::RequiredInteger:
                if (const auto i = read.requiredInteger(name))
                    check(*i, key.readInteger(name));
                break;
            case Form::Flag:
                if (const auto f = read.flag(name))
                    check(*f, key.readBool(name));
                break;
            case Form::String:
                if (const auto s = read.string(name))
                    check(*s, key.readString(name));
                break;
            case Form::RequiredString:
                if (const auto s = read.requiredString(name))
                    check(*s, key.readString(name));
                break;
            }
            if (!got && stored.contains(name) && !read.unreadable().contains(name))
                std::abort(); // a stored value either reads or is reported
        }
        if (read.unreadable().size() != read.messages().size())
            std::abort();
        unread = read.unreadable();
        // Save as the program does: every value it read or defaulted, the unreadable left alone.
        key.writeIntegerIfChanged(QStringLiteral("top"), 17);
        key.writeBoolIfChanged(QStringLiteral("toolbar"), true);
        key.writeStringIfChanged(QStringLiteral("fontname"), QStringLiteral("DejaVu Sans"));
        try {
            key.close();
        } catch (const GlimError &) {
            std::abort(); // the folder is writable
        }
    }
    if (!readable) {
        // Kept aside under its own name, with its bytes.
        const QStringList aside = dir.entryList({QStringLiteral("settings.json.damaged-*")}, QDir::Files);
        if (aside.size() != 1 || readAll(folder() + u'/' + aside.first()) != bytes)
            std::abort();
    }
    SettingsKey again(path);
    if (!again.problem().isEmpty() || again.readInteger(QStringLiteral("top")) != 17 ||
        !again.readBool(QStringLiteral("toolbar")) ||
        again.readString(QStringLiteral("fontname")) != QStringLiteral("DejaVu Sans"))
        std::abort();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (it.key() == QLatin1String("top") || it.key() == QLatin1String("toolbar") ||
            it.key() == QLatin1String("fontname"))
            continue;
        if (!again.valueExists(it.key()))
            std::abort(); // saving dropped a value
    }
    return 0;
}
