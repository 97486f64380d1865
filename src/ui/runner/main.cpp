// quillbox-views [--view NAME] [--playful] [--dark] [--screenshot FILE] [--list] [--check [--look LOOK]]
// Shows one view of the program over the demo history. With --screenshot it
// saves one frame and quits; --check draws every view in the four looks and
// fails on any QML warning or a view that does not show its subject.
#include "DemoSession.h"
#include "platform/base/Diagnostics.h"
#include "design/gallery/GalleryController.h"
#include "design/QBDesign.h"
#include "design/QBFonts.h"
#include "QbUiAreas.h"
#include "RunnerViews.h"
#include "design/ThemeStore.h"
#include "app/Panels.h"
#include "app/ShellQml.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

QStringList &qmlWarnings()
{
    static QStringList list;
    return list;
}

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        qmlWarnings().append(message);
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

const RunnerView *findView(const QString &name)
{
    for (const RunnerView &view : runnerViews())
        if (view.name == name)
            return &view;
    return nullptr;
}

void setLook(bool playful, bool dark)
{
    GalleryController::shared().setThemeId(playful ? QStringLiteral("playful") : QStringLiteral("classic"));
    GalleryController::shared().setDark(dark);
}

// A window with the view in it, sized as the view asks.
std::unique_ptr<QmlWindow> makeWindow(const RunnerView &view, DemoSession &demo)
{
    auto window = std::make_unique<QmlWindow>();
    window->setTitle(QStringLiteral("Quillbox view: ") + view.name);
    window->setColor(Qt::transparent);
    window->resize(view.size.width(), view.size.height() > 0 ? view.size.height() : 240);
    ViewHost *host = demo.makeHost(window.get());
    if (!window->setContent(ShellQml::engine(), {view.spec.source, view.spec.propertiesFor(*host), true, false, 0}))
        return nullptr;
    if (view.size.height() <= 0) {
        QQuickItem *root = window->rootItem();
        auto fit = [w = window.get(), root, width = view.size.width()] {
            w->resize(width, qMax(1, qRound(root->implicitHeight())));
        };
        QObject::connect(root, &QQuickItem::implicitHeightChanged, window.get(), fit);
        fit();
    }
    return window;
}

// One frame of the window, once it has been drawn showing its subject;
// `missing` says what of the subject it does not show (empty when all).
QImage frame(QmlWindow &window, const RunnerSubject &subject, QString *missing)
{
    window.show();
    QEventLoop loop;
    auto lacking = [&] { return subject ? subject(window.view()) : QString(); };
    bool drawn = false;
    QTimer poll;
    poll.setInterval(20);
    // Drawn once, then until the subject shows (the history is read on a
    // thread of its own, a menu opens after the first frame).
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] { drawn = true; });
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (drawn && lacking().isEmpty())
            loop.quit();
    });
    poll.start();
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    poll.stop();
    // The last changes drawn: one more frame, asked for now.
    if (drawn) {
        QEventLoop next;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &next, &QEventLoop::quit);
        QTimer::singleShot(5000, &next, &QEventLoop::quit);
        window.update();
        next.exec();
    }
    *missing = drawn ? lacking() : QStringLiteral("no frame was drawn");
    return window.grabWindow();
}

struct Look {
    bool playful;
    bool dark;
};

// "classic-light", "playful-dark", …; every look for an empty name.
std::optional<QList<Look>> looksNamed(const QString &name)
{
    QList<Look> looks;
    for (const bool playful : {false, true})
        for (const bool dark : {false, true})
            if (name.isEmpty()
                || name == QStringLiteral("%1-%2").arg(playful ? "playful" : "classic", dark ? "dark" : "light"))
                looks.append({playful, dark});
    if (looks.isEmpty())
        return std::nullopt;
    return looks;
}

int check(DemoSession &demo, const QList<Look> &looks)
{
    int failures = 0;
    for (const RunnerView &view : runnerViews()) {
        for (const auto [playful, dark] : looks) {
            const QString look = QStringLiteral("%1 %2 %3").arg(view.name, playful ? "playful" : "classic",
                                                                dark ? "dark" : "light");
            setLook(playful, dark);
            qmlWarnings().clear();
            std::unique_ptr<QmlWindow> window = makeWindow(view, demo);
            QString missing;
            const QImage image = window ? frame(*window, view.subject, &missing) : QImage();
            const bool made = window != nullptr;
            window.reset();
            const bool ok = made && !image.isNull() && qmlWarnings().isEmpty() && missing.isEmpty();
            std::printf("%s %s%s\n", ok ? "PASS" : "FAIL", qPrintable(look),
                        missing.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + missing));
            if (!ok)
                ++failures;
        }
    }
    std::printf("%lld passed, %d failed\n", qlonglong(runnerViews().size() * looks.size() - failures), failures);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication::setOrganizationName(QStringLiteral("Quillbox"));
    QGuiApplication::setApplicationName(QStringLiteral("Quillbox"));
    QBDesign::useSoftwareRendererByDefault();  // draw as the program does
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows one view of Quillbox over a demo history."));
    parser.addHelpOption();
    const QCommandLineOption viewOption(QStringLiteral("view"), QStringLiteral("The view to show."), QStringLiteral("name"));
    const QCommandLineOption playful(QStringLiteral("playful"), QStringLiteral("The playful theme."));
    const QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("The dark appearance."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save one frame and quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List the views."));
    const QCommandLineOption checkOption(QStringLiteral("check"),
                                         QStringLiteral("Draw every view in the four looks; fail on QML warnings."));
    const QCommandLineOption lookOption(QStringLiteral("look"),
                                        QStringLiteral("With --check: only this look (classic-light, classic-dark, "
                                                       "playful-light or playful-dark)."),
                                        QStringLiteral("look"));
    parser.addOptions({viewOption, playful, dark, screenshot, list, checkOption, lookOption});
    parser.process(app);

    if (parser.isSet(list)) {
        for (const RunnerView &view : runnerViews())
            std::printf("%s\n", qPrintable(view.name));
        return 0;
    }

    DemoSession demo;
    if (!demo.isValid()) {
        std::fprintf(stderr, "❌ Could not make the demo history\n");
        return 2;
    }
    QBFonts::fredokaAvailable();
    GalleryController::install();
    ThemeStore::shared().bootstrap();
    QbUiAreas::registerQmlModules();

    if (parser.isSet(checkOption)) {
        const std::optional<QList<Look>> looks = looksNamed(parser.value(lookOption));
        if (!looks) {
            std::fprintf(stderr, "❌ No look named \"%s\"\n", qPrintable(parser.value(lookOption)));
            return 2;
        }
        qInstallMessageHandler(collectWarnings);
        return check(demo, *looks);
    }

    const QString name = parser.isSet(viewOption) ? parser.value(viewOption) : runnerViews().constFirst().name;
    const RunnerView *view = findView(name);
    if (!view) {
        std::fprintf(stderr, "❌ No view named \"%s\" (see --list)\n", qPrintable(name));
        return 2;
    }
    setLook(parser.isSet(playful), parser.isSet(dark));
    std::unique_ptr<QmlWindow> window = makeWindow(*view, demo);
    if (!window)
        return 1;
    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        QString missing;
        const QImage image = frame(*window, view->subject, &missing);
        if (!missing.isEmpty())
            Diagnostics::print(QStringLiteral("⚠️ The view does not show its subject: ") + missing);
        const bool ok = !image.isNull() && image.save(file);
        Diagnostics::print((ok ? QStringLiteral("📸 Saved ") : QStringLiteral("❌ Could not save ")) + file);
        return ok ? 0 : 1;
    }
    window->show();
    return app.exec();
}
