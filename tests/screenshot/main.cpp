// Saves the whole X screen as a PNG: qb_screenshot FILE [X Y W H]
// (for looking at the program's windows under Xvfb).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 6) {
        std::fprintf(stderr, "usage: qb_screenshot FILE [X Y W H]\n");
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    QPixmap shot = args.size() == 6 ? screen->grabWindow(0, args[2].toInt(), args[3].toInt(), args[4].toInt(),
                                                         args[5].toInt())
                                    : screen->grabWindow(0);
    return shot.save(args[1]) ? 0 : 1;
}
