/*
 * Checks loading a module at the moment it is needed: OnDemandModule gets a list of candidate
 * paths and loads nothing until root is called for the interface wanted. One test goes through the
 * ways this can fail and compares the whole message the user would read. The other loads the real
 * HTML import module and parses a small page with it, which shows that the returned object works
 * across the module's border.
 */
#include <gtest/gtest.h>

#include "core/GlimError.h"
#include "core/OnDemandModule.h"
#include "maps/HtmlPageParser.h"
#include "views/print/TextPrinting.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace
{

QString messageOf(const std::function<void()> &load)
{
    // The text returned when nothing is thrown fits none of the patterns below, so a load that
    // wrongly succeeds fails the test too.
    try {
        load();
    } catch (const GlimError &e) {
        return e.message();
    }
    return QStringLiteral("(nothing thrown)");
}

} // namespace

// What the user reads when a module cannot be used, and that nothing counts as loaded then.
TEST(OnDemandModule, NamesWhatFailsWhenTheModuleCannotBeUsed)
{
    QTemporaryDir dir;
    const QString notAModule = dir.filePath(QStringLiteral("glimmer_print.so"));
    QFile text(notAModule);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a shared object\n");
    // Closed before the loader looks at it, so that the text is on disk and not still in the
    // buffer of the QFile.
    text.close();
    const QString missing = dir.filePath(QStringLiteral("none/glimmer_print.so"));

    const QString htmlmap = QStringLiteral(GLIMMER_TEST_HTMLMAP_MODULE);
    const struct {
        const char *what;
        QStringList candidates;
        QString pattern; // of the whole message
        // False for the module of another kind: that file is a proper module and only its root
        // object is the wrong one, so the row makes no claim about isLoaded.
        bool failsToLoad;
    } cases[] = {
        {"none of the candidates exists (a folder is none)", {missing, dir.path()},
         QStringLiteral("Printing is not possible: the print module glimmer_print\\.so was not found\\."), true},
        // The loader's own reason follows; it names the file.
        {"the file is no module", {missing, notAModule},
         QStringLiteral("Printing is not possible: .*") + QRegularExpression::escape(notAModule) + QStringLiteral(".+"), true},
        {"a module of another kind", {htmlmap},
         QStringLiteral("Printing is not possible: ") + QRegularExpression::escape(htmlmap) +
             QStringLiteral(" is not the print module\\."),
         false},
    };
    for (const auto &c : cases) {
        // A new object for each row, so that no row can profit from what an earlier one loaded.
        OnDemandModule module(c.candidates, QStringLiteral("glimmer_print.so"), QStringLiteral("Printing is not possible"),
                              QStringLiteral("print module"));
        const QString message = messageOf([&] { module.root<TextPrinting>(); });
        // The pattern has to cover the whole message, not a part of it. The dot must match line
        // breaks as well, because the loader's reason is free text and may run over several lines.
        const QRegularExpression whole(QRegularExpression::anchoredPattern(c.pattern),
                                       QRegularExpression::DotMatchesEverythingOption);
        EXPECT_TRUE(whole.match(message).hasMatch()) << c.what << ": " << message.toStdString();
        if (c.failsToLoad) {
            EXPECT_FALSE(module.isLoaded()) << c.what;
        }
    }
}

// The first candidate that exists is loaded, once, and its root object does the work.
TEST(OnDemandModule, LoadsTheFirstCandidateThatExistsOnce)
{
    QTemporaryDir dir;
    // The first path lies in the empty temporary folder and does not exist, so the object has to
    // pass over it and take the second.
    OnDemandModule module({dir.filePath(QStringLiteral("glimmer_htmlmap.so")), QStringLiteral(GLIMMER_TEST_HTMLMAP_MODULE)},
                          QStringLiteral("glimmer_htmlmap.so"), QStringLiteral("HTML image maps cannot be imported"),
                          QStringLiteral("import module"));
    EXPECT_FALSE(module.isLoaded());
    HtmlImport::PageParser &parser = module.root<HtmlImport::PageParser>();
    EXPECT_TRUE(module.isLoaded());
    // A second call must return the very same object, which is why the addresses are compared.
    EXPECT_EQ(&module.root<HtmlImport::PageParser>(), &parser);

    const QByteArray page = "<img src=a.png usemap=#m><map name=m><area shape=rect coords=1,2,3,4 href=x.txt></map>";
    qsizetype at = 0;
    // The parser pulls its input through this callback. Each call copies at most size bytes, moves
    // the position on and returns the number copied. Once the page is used up it returns 0, which
    // marks the end.
    const HtmlImport::Scan scan = parser.parse([&](char *buffer, int size) {
        const int n = int(std::min<qsizetype>(size, page.size() - at));
        std::copy_n(page.constData() + at, n, buffer);
        at += n;
        return n;
    });
    // ASSERT and not EXPECT, because the next lines index into the list and must not run when it
    // is empty.
    ASSERT_EQ(scan.maps.size(), 1);
    EXPECT_EQ(scan.maps[0].name, QStringLiteral("m"));
    ASSERT_EQ(scan.maps[0].areas.size(), 1);
    EXPECT_EQ(scan.maps[0].areas[0].coords, QStringLiteral("1,2,3,4"));
    EXPECT_EQ(scan.maps[0].areas[0].href, QStringLiteral("x.txt"));
    ASSERT_EQ(scan.images.size(), 1);
    EXPECT_EQ(scan.images[0].usemap, QStringLiteral("#m"));
}
