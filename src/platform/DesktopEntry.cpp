/*
 * Turns the text of a `.desktop` file into an entry with a ready argument list, and wraps such a
 * list for running inside a terminal program. Reading goes from bytes to lines to key values: each
 * value has its string escapes undone, and once all lines are read the Exec value is split into
 * tokens and its field codes are filled in. That order matters, because each stage consumes one
 * layer of backslashes or quotes and leaves the next layer intact. Failure is reported through the
 * result, as an empty list or an entry whose valid flag is false.
 */
#include "platform/DesktopEntry.h"

#include "platform/fs/UserFile.h"

#include <QFileInfo>
#include <QLocale>

QString DesktopEntry::unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[i + 1];
        switch (next.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        // Halves doubled backslashes before the Exec quoting is read: four in the file become two
        // here, and inside double quotes tokenize makes one of them.
        case '\\': out += u'\\'; break;
        case ';': out += u';'; break;
        default:
            // Not a string escape: the Exec quoting below reads it (\" \$ \`).
            out += c;
            out += next;
            break;
        }
        // The character after the backslash is used up too, so the second of a doubled pair cannot
        // start another escape.
        ++i;
    }
    return out;
}

namespace {

// Splits into arguments with the quoting undone; false for an unterminated quote.
bool tokenize(const QString &exec, QStringList &tokens)
{
    QString current;
    // Tells an empty quoted argument from no argument: "" sets it without adding a character, so
    // an empty token is still appended, while a run of blanks adds none.
    bool haveArg = false;
    enum { Plain, Double, Single } state = Plain;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (state == Double) {
            if (c == u'"') {
                // Closing a quote does not end the argument; only a blank or the end of the text
                // does, so a"b c"d is the single token ab cd.
                state = Plain;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (state == Single) {
            if (c == u'\'')
                state = Plain;
            else
                current += c;
        } else if (c == u'"') {
            state = Double;
            haveArg = true;
        } else if (c == u'\'') {
            state = Single;
            haveArg = true;
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (haveArg)
                tokens.append(current);
            current.clear();
            haveArg = false;
        } else if (c == u'\\' && i + 1 < exec.size()) {
            current += exec[++i];
            haveArg = true;
        } else {
            current += c;
            haveArg = true;
        }
    }
    // Tokens found before the open quote may already be in the list, so the caller must discard it
    // on false.
    if (state != Plain)
        return false;
    if (haveArg)
        tokens.append(current);
    return true;
}

} // namespace

QStringList DesktopEntry::splitExec(const QString &exec, const Fields &fields)
{
    QStringList tokens;
    if (!tokenize(exec, tokens))
        return {};
    QStringList args;
    for (const QString &token : std::as_const(tokens)) {
        // Only a token that is exactly %i can become two arguments, which is why it is handled
        // before the expansion that yields one string.
        if (token == QLatin1String("%i")) {
            if (!fields.icon.isEmpty())
                args << QStringLiteral("--icon") << fields.icon;
            continue;
        }
        QString expanded;
        // Stays true while the token has held nothing but field codes. A token of %f, or of %c
        // with no name, is then dropped when it expands to nothing, whereas a quoted empty
        // argument starts as false and is kept.
        bool onlyCodes = !token.isEmpty();
        for (qsizetype i = 0; i < token.size(); ++i) {
            // A percent sign at the very end has no code letter and is taken literally.
            if (token[i] != u'%' || i + 1 == token.size()) {
                expanded += token[i];
                onlyCodes = false;
                continue;
            }
            switch (token[++i].unicode()) {
            case '%':
                expanded += u'%';
                onlyCodes = false;
                break;
            case 'c': expanded += fields.name; break;
            case 'k': expanded += fields.location; break;
            default:
                // Files, URLs, the icon inside an argument, and the deprecated codes.
                break;
            }
        }
        if (expanded.isEmpty() && onlyCodes)
            continue;
        args.append(expanded);
    }
    return args;
}

QStringList DesktopEntry::inTerminal(const QString &terminal, const QStringList &argv)
{
    // Only the file name is compared, so a full path to a terminal finds the same row as its bare
    // name.
    const QString base = QFileInfo(terminal).fileName();
    // Terminals that take the program and its arguments after a marker; the rest of the
    // argument list is then the command, one argument each.
    static const struct {
        const char *name;
        const char *marker;
    } conventions[] = {
        {"gnome-terminal", "--"}, {"kgx", "--"},          {"ptyxis", "--"},         {"xfce4-terminal", "-x"},
        {"mate-terminal", "-x"},  {"terminator", "-x"},   {"konsole", "-e"},        {"alacritty", "-e"},
        {"xterm", "-e"},          {"uxterm", "-e"},       {"urxvt", "-e"},          {"st", "-e"},
        {"x-terminal-emulator", "-e"}, {"kitty", nullptr}, {"foot", nullptr},
    };
    QStringList out{terminal};
    const char *marker = "-e"; // what terminals commonly accept
    for (const auto &c : conventions) {
        if (base == QLatin1String(c.name)) {
            marker = c.marker;
            break;
        }
    }
    // A null marker means the command follows the terminal's name directly: kitty with argv {top,
    // -d} gives kitty top -d, while xterm gives xterm -e top -d.
    if (marker)
        out.append(QString::fromLatin1(marker));
    out += argv;
    return out;
}

namespace {

bool isTrue(const QString &value)
{
    return value == QLatin1String("true") || value == QLatin1String("1");
}

} // namespace

DesktopEntry DesktopEntry::fromText(const QString &text, const QString &location, const QString &locale)
{
    DesktopEntry entry;
    QString type;
    // Name, then Name[lang], then Name[lang_COUNTRY]: the closest match wins.
    const QString lang = locale.section(u'_', 0, 0).section(u'@', 0, 0);
    // Encoding and modifier are cut off: de_DE.UTF-8@euro gives de_DE.
    const QString langCountry = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    int nameRank = -1;
    bool inMain = false;
    for (QString line : text.split(u'\n')) {
        // Also removes the carriage return left by Windows line ends, which would otherwise spoil
        // the group and key comparisons.
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without an equals sign and lines with an empty key.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Trimming comes before unescaping, so a blank written as \s at either end of the value
        // survives.
        const QString value = unescapeValue(line.mid(eq + 1).trimmed());
        if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Path"))
            entry.path = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("URL"))
            entry.url = value;
        else if (key == QLatin1String("Terminal"))
            entry.terminal = isTrue(value);
        else if (key.startsWith(QLatin1String("Name"))) {
            int rank = -1;
            if (key == QLatin1String("Name"))
                rank = 0;
            else if (!lang.isEmpty() && key == QStringLiteral("Name[%1]").arg(lang))
                rank = 1;
            else if (!langCountry.isEmpty() && key == QStringLiteral("Name[%1]").arg(langCountry))
                rank = 2;
            // The lines may come in any order: with de_DE, Name[de] (1) replaces Name (0), and a
            // later plain Name does not replace it back. Other languages keep rank -1 and never
            // win; of two equal ranks the first stays.
            if (rank > nameRank) {
                nameRank = rank;
                entry.name = value;
            }
        }
    }
    if (type.isEmpty() || type == QLatin1String("Application"))
        entry.type = Type::Application;
    else if (type == QLatin1String("Link"))
        entry.type = Type::Link;
    else
        entry.type = Type::Other;
    // Done after the loop because Icon and Name may stand below Exec, and %i and %c need their
    // final values.
    entry.argv = splitExec(entry.exec, {entry.icon, entry.name, location});
    switch (entry.type) {
    case Type::Application:
        // Exec="" splits into one empty argument, so the program name itself is checked as well as
        // the list.
        entry.valid = !entry.argv.isEmpty() && !entry.argv.first().isEmpty();
        break;
    case Type::Link:
        entry.valid = !entry.url.isEmpty();
        break;
    case Type::Other:
        entry.valid = false;
        break;
    }
    return entry;
}

DesktopEntry DesktopEntry::fromFile(const QString &filePath)
{
    constexpr qint64 maxBytes = 1 << 20;
    UserFile f(filePath);
    QByteArray bytes;
    // The size is checked again after reading, since the file can grow between the two steps. Any
    // failure gives a default entry, which is not valid.
    if (!f.isOpen() || f.size() > maxBytes || !f.readAll(bytes, maxBytes) || bytes.size() > maxBytes)
        return DesktopEntry();
    return fromText(QString::fromUtf8(bytes), QFileInfo(filePath).absoluteFilePath(), QLocale::system().name());
}
