#include "platform/LinuxPlatform.h"
#include "platform/TerminationSignals.h"
#include "shell/ProgramStyle.h"
#include "shell/QtDialogs.h"
#include "shell/TForm1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ProgramStyle::apply();
    LinuxPlatform platform;
    QApplication::setApplicationName(QStringLiteral("Glimmerdeck"));
    QApplication::setApplicationDisplayName(QStringLiteral("Glimmerdeck"));
    QApplication::setOrganizationName(QStringLiteral("Kestrova"));

    StartOptions options;
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        options.fileArgument = args.at(1);

    QtDialogs dialogs(nullptr);
    TForm1 form(platform, dialogs, options);
    onTerminationSignals([&form] { form.close(); });
    form.show();
    return app.exec();
}
