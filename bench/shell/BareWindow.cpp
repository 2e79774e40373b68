// The floor for any Qt Widgets program's time to a painted window: a main window with a
// label, nothing else. The launch benchmark starts it beside the real program.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setCentralWidget(new QLabel(QStringLiteral("Hello")));
    window.resize(1920, 1053);
    window.show();
    return app.exec();
}
