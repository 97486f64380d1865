// The main function of every Qt Quick Test suite (see qb_qml_test): isolates
// the process from the user's files, registers the QML modules under test and
// runs the tst_*.qml files of the suite's folder.
#include "TestHome.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest>

#include <cstdio>

#define QB_QML_MODULE(id) extern void qml_register_types_##id();
#include QB_QML_MODULES_HEADER
#undef QB_QML_MODULE

#ifndef QB_QML_TEST_NO_SETUP
void qbQmlTestSetup(QQmlEngine *engine);
#endif

class QmlTestSetup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
#ifndef QB_QML_TEST_NO_SETUP
        qbQmlTestSetup(engine);
#endif
    }
};

int main(int argc, char *argv[])
{
    // Static: removed also when the test library ends the process with exit()
    // (-datatags, -functions), and after Qt's own statics have written their
    // last settings into it.
    static const qbtest::IsolatedHome home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home\n");
        return 2;
    }
    QGuiApplication::setOrganizationName(QStringLiteral("Quillbox"));
    QGuiApplication::setApplicationName(QStringLiteral("Quillbox"));

#define QB_QML_MODULE(id) qml_register_types_##id();
#include QB_QML_MODULES_HEADER
#undef QB_QML_MODULE

    QmlTestSetup setup;
    return quick_test_main_with_setup(argc, argv, QB_QML_TEST_NAME, QB_QML_TEST_DIR, &setup);
}

#include "QmlTestMain.moc"
