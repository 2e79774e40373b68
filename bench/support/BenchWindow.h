#pragma once

#include "platform/LinuxPlatform.h"
#include "shell/TForm1.h"
#include "support/SilentDialogs.h"

#include <QFile>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QTest>

#include <cstdlib>

namespace benchsupport
{

// The program's window on this machine's platform, shown at a size and exposed; its dialogs
// answer nothing.
struct ShownWindow {
    LinuxPlatform platform;
    SilentDialogs dialogs;
    TForm1 form{platform, dialogs, StartOptions{}};

    explicit ShownWindow(QSize size)
    {
        form.resize(size);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            std::abort();
    }
};

// Shows folder + name (saved from the image where it is missing) in the window, with the map
// beside it as its .him file, written anew. The map must be the one the window then holds.
inline void showWithMap(TForm1 &form, const QString &folder, const QString &name, const QImage &image,
                        const QStringList &map)
{
    if (!QFile::exists(folder + name))
        image.save(folder + name, "BMP");
    const QString base = name.left(name.lastIndexOf(u'.'));
    QFile him(folder + base + QStringLiteral(".him"));
    if (!him.open(QIODevice::WriteOnly))
        std::abort();
    for (const QString &line : map)
        him.write(line.toUtf8() + "\r\n");
    him.close();
    form.st.cur_path = folder;
    form.st.cur_file = name;
    form.ShowFile();
    if (form.st.him_list.size() != map.size())
        std::abort();
}

} // namespace benchsupport
