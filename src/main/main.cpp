#include "app/shell/Shell.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Shell::prepare(QStringLiteral(QUILLBOX_VERSION));
    QApplication app(argc, argv);
    return Shell::run(app);
}
