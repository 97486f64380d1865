// The main function of every test suite: isolates the process from the user's
// files, then runs one registered test class (or all of them).
#include "TestSupport.h"
#include "TestHome.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {
std::map<std::string, qbtest::Factory> &registry()
{
    static std::map<std::string, qbtest::Factory> r;
    return r;
}
QString &homePath()
{
    static QString p;
    return p;
}
} // namespace

bool qbtest::registerTest(const char *name, Factory factory)
{
    registry()[name] = std::move(factory);
    return true;
}

QString qbtest::testHome() { return homePath(); }

int main(int argc, char *argv[])
{
    // Settings, the store and every other file go to a fresh folder.
    // Static: removed also when the test library ends the process with exit()
    // (-datatags, -functions), and after Qt's own statics have written their
    // last settings into it.
    static const qbtest::IsolatedHome home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home\n");
        return 2;
    }
    homePath() = home.path();

    QApplication::setOrganizationName(QStringLiteral("Quillbox"));
    QApplication::setApplicationName(QStringLiteral("Quillbox"));
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    QStringList args = app.arguments();
    const QString program = args.takeFirst();
    QString only;
    if (!args.isEmpty() && !args.first().startsWith(u'-'))
        only = args.takeFirst();

    int failures = 0;
    bool ran = false;
    for (auto &[name, factory] : registry()) {
        if (!only.isEmpty() && only != QString::fromStdString(name))
            continue;
        ran = true;
        std::unique_ptr<QObject> test = factory();
        failures += QTest::qExec(test.get(), QStringList{program} + args);
    }
    if (!ran) {
        std::fprintf(stderr, "no test class named %s\n", qPrintable(only));
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
