#include "platform/DesktopEntry.h"

#include "platform/fs/UserFile.h"

QStringList DesktopEntry::splitExec(const QString &exec)
{
    QStringList args;
    QString current;
    bool inQuotes = false, haveArg = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u'"') {
            inQuotes = true;
            haveArg = true;
        } else if (c == u' ' || c == u'\t') {
            if (haveArg)
                args.append(current);
            current.clear();
            haveArg = false;
        } else if (c == u'%' && i + 1 < exec.size()) {
            const QChar code = exec[++i];
            if (code == u'%') {
                current += u'%';
                haveArg = true;
            }
            // Other field codes stand for files, URLs, the icon or the name; nothing is passed for them.
        } else {
            current += c;
            haveArg = true;
        }
    }
    if (haveArg)
        args.append(current);
    return args;
}

DesktopEntry DesktopEntry::fromText(const QString &text)
{
    DesktopEntry entry;
    bool inMain = false;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Path"))
            entry.path = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
    }
    entry.argv = splitExec(entry.exec);
    entry.valid = !entry.argv.isEmpty();
    return entry;
}

DesktopEntry DesktopEntry::fromFile(const QString &filePath)
{
    constexpr qint64 maxBytes = 1 << 20;
    UserFile f(filePath);
    QByteArray bytes;
    if (!f.isOpen() || f.size() > maxBytes || !f.readAll(bytes, maxBytes) || bytes.size() > maxBytes)
        return DesktopEntry();
    return fromText(QString::fromUtf8(bytes));
}
