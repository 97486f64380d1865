#include "DemoSession.h"

#include "capture/ClipboardMonitor.h"
#include "demo/DemoHistory.h"
#include "store/ModelContainerProvider.h"
#include "ui/clips/SequenceItem.h"
#include "ui/clips/SequentialPasteManager.h"
#include "platform/Updater.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QUuid>

namespace {

SequenceItem stackEntry()
{
    SequenceItem item;
    item.id = QUuid::createUuid();
    item.addedAt = QDateTime::currentDateTime();
    return item;
}

QList<SequenceItem> stackEntries()
{
    QList<SequenceItem> out;
    for (const QString &text : DemoHistory::stackTexts()) {
        SequenceItem item = stackEntry();
        item.stringContent = text;
        out.append(item);
    }
    SequenceItem image = stackEntry();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    DemoHistory::picture(3, {64, 40}).save(&buffer, "PNG");
    image.imageData = png;
    image.imageType = QStringLiteral("image/png");
    out.insert(3, image);
    SequenceItem file = stackEntry();
    file.fileURL = QUrl::fromLocalFile(QStringLiteral("/home/user/Documents/Quarterly report.pdf"));
    out.append(file);
    return out;
}

void wait(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(deadline.remainingTime()));
}

} // namespace

DemoSession::DemoSession()
{
    // Settings and the store of this run live in a home of their own, removed
    // at exit after the store has closed (statics go in reverse order).
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillbox-views-XXXXXX"));
    if (!home.isValid())
        return;
    const QByteArray h = home.path().toUtf8();
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_STATE_HOME", h + "/.local/state");
    PlatformService<Pasteboard>::install(&m_pasteboard);
    PlatformService<KeySynthesizer>::install(&m_keys);
    PlatformService<PasteCapability>::install(&m_trust);
    PlatformService<SoundPlayer>::install(&m_sound);
    PlatformService<Notifier>::install(&m_notifier);
    PlatformService<LoginItem>::install(&m_loginItem);
    PlatformService<UrlOpener>::install(&m_urls);
    PlatformService<FileManager>::install(&m_files);
    m_trust.trusted = false;

    ModelContainer &container = ModelContainerProvider::shared().container();
    DemoHistory::fill(container);
    m_monitor = std::make_unique<ClipboardMonitor>(container);
    m_stack = std::make_unique<SequentialPasteManager>(m_monitor.get());
    m_stack->setQueue(stackEntries());
    // Two entries pasted, so the rows show every state.
    for (int i = 0; i < 2; ++i) {
        m_stack->handleSequentialPaste();
        wait(SequentialPasteManager::pasteCooldownMs + 20);
    }
    m_valid = true;
}

DemoSession::~DemoSession()
{
    m_stack.reset();
    m_monitor.reset();
    PlatformService<LoginItem>::install(nullptr);
    PlatformService<FileManager>::install(nullptr);
    PlatformService<UrlOpener>::install(nullptr);
    PlatformService<Notifier>::install(nullptr);
    PlatformService<SoundPlayer>::install(nullptr);
    PlatformService<PasteCapability>::install(nullptr);
    PlatformService<KeySynthesizer>::install(nullptr);
    PlatformService<Pasteboard>::install(nullptr);
}

ViewHost *DemoSession::makeHost(QObject *parent)
{
    return new ViewHost({},
                        {&ModelContainerProvider::shared().container(), m_monitor.get(), m_stack.get(),
                         &Updater::shared(), &m_shell},
                        parent);
}
