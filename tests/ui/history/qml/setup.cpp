// What the history window's Qt Quick tests are handed: window view models
// over fresh stores, paste stacks, and the platform faked for the process.
#include "AppSettings.h"
#include "Appearance.h"
#include "ClipboardItem.h"
#include "Fakes.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "PasteStackViewModel.h"
#include "SequentialPasteManager.h"
#include "SmartCollection.h"
#include "ThumbnailImageProvider.h"
#include "ViewHost.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

// Nothing reaches the desktop.
struct Platform {
    FakePasteboard pasteboard;
    FakeKeySynthesizer keys;
    FakePasteCapability trust;
    FakeSoundPlayer sound;
    FakeAnalyticsClient analytics;
    ScopedService<Pasteboard> pb{&pasteboard};
    ScopedService<KeySynthesizer> ks{&keys};
    ScopedService<PasteCapability> pc{&trust};
    ScopedService<SoundPlayer> sp{&sound};
    ScopedService<AnalyticsClient> an{&analytics};
};

class HistoryViewFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int closes MEMBER m_closes NOTIFY changed)
    Q_PROPERTY(int settingsOpened MEMBER m_settingsOpened NOTIFY changed)
    Q_PROPERTY(ViewHost *host READ host CONSTANT)
public:
    explicit HistoryViewFixture(Platform &platform) : m_host(new ViewHost({}, {}, this)), m_platform(platform) {}

    ViewHost *host() const { return m_host; }

    // A window over a fresh store of `count` plain-text clips, "clip 0"
    // (newest) to "clip count-1", with a paste stack of `stackTexts`.
    // `secondsApart` between one clip and the next older one.
    Q_INVOKABLE ModalWindowViewModel *window(int count, const QStringList &stackTexts = {}, int secondsApart = 1)
    {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts.append(QStringLiteral("clip %1").arg(i));
        return windowOf(texts, stackTexts, secondsApart);
    }

    // A window over a fresh store of plain-text clips with these texts, the
    // first the newest.
    Q_INVOKABLE ModalWindowViewModel *windowOf(const QStringList &texts, const QStringList &stackTexts = {},
                                               int secondsApart = 1)
    {
        auto *owner = new QObject(this);
        // One store each, also across the test files run in this process.
        static int stores = 0;
        const QString path = QDir::homePath() + QStringLiteral("/store-%1/Quillbox.store").arg(++stores);
        QDir().mkpath(QFileInfo(path).path());
        m_containers.push_back(ModelContainer::open(path, ModelContainer::quillboxSchema()));
        ModelContainer &container = *m_containers.back();
        {
            ModelContext writer(container);
            const QDateTime now = QDateTime::currentDateTime();
            for (int i = 0; i < texts.size(); ++i) {
                const QString &text = texts[i];
                ClipboardItem::Values v;
                v.timestamp = now.addSecs(-qint64(i) * secondsApart);
                v.type = ClipboardType::plainText;
                v.content = text.toUtf8();
                v.preview = ClipboardItem::previewOf(text);
                v.size = v.content.size();
                writer.insert(std::make_shared<ClipboardItem>(v));
            }
            writer.save();
        }
        auto *context = new ModelContext(container, owner);
        auto *history = new MainWindowViewModel(context, nullptr, owner);
        ModalWindowViewModel::Services services;
        services.history = history;
        services.pasteStack = stack(stackTexts, owner);
        services.close = [this] {
            ++m_closes;
            Q_EMIT changed();
        };
        services.openSettings = [this] {
            ++m_settingsOpened;
            Q_EMIT changed();
        };
        return new ModalWindowViewModel(services, owner);
    }

    // What the window asks of its history is listed: its index read, the
    // order worked out and its first rows read, off the main thread.
    Q_INVOKABLE bool listed(ModalWindowViewModel *window) const
    {
        const MainWindowViewModel *history = window->history();
        return history->historyReady() && !history->isLoading() && !history->isOrdering();
    }

    // A paste stack holding these texts.
    Q_INVOKABLE PasteStackViewModel *stack(const QStringList &texts, QObject *owner = nullptr)
    {
        auto *manager = new SequentialPasteManager(nullptr, owner ? owner : this);
        QList<SequenceItem> queue;
        for (const QString &text : texts) {
            SequenceItem item;
            item.id = QUuid::createUuid();
            item.addedAt = QDateTime::currentDateTime();
            item.stringContent = text;
            queue.append(item);
        }
        manager->setQueue(queue);
        return new PasteStackViewModel(manager, AppSettings::shared(), manager);
    }

    // A smart collection with no filter in the window's store.
    Q_INVOKABLE QString addCollection(ModalWindowViewModel *window, const QString &name, const QString &colorHex)
    {
        auto collection = std::make_shared<SmartCollection>(QUuid::createUuid(), name, QStringLiteral("folder"),
                                                            colorHex, QDateTime::currentDateTime());
        ModelContext writer(*window->history()->modelContext()->container());
        writer.insert(collection);
        writer.save();
        return collection->id().toString(QUuid::WithoutBraces);
    }

    // An image clip copied now into the window's store, a picture all of
    // `fill`, with the text the capture recognised in it; its id. Before the
    // window first shows.
    Q_INVOKABLE QString addImage(ModalWindowViewModel *window, const QString &recognisedText,
                                 const QColor &fill = Qt::white)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(fill);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        ClipboardItem::Values v;
        v.type = ClipboardType::image;
        v.content = png;
        v.size = png.size();
        v.preview = QStringLiteral("Image 40 × 20");
        v.sourceAppName = QStringLiteral("Viewer");
        auto clip = std::make_shared<ClipboardItem>(v);
        clip->setImageTextContent(recognisedText);
        clip->setOcrConfidence(0.9f);
        ModelContext writer(*window->history()->modelContext()->container());
        writer.insert(clip);
        writer.save();
        return clip->id().toString(QUuid::WithoutBraces);
    }

    // Capture paused, as the settings hold it.
    Q_INVOKABLE bool paused() const { return AppSettings::shared().monitoringPaused(); }
    Q_INVOKABLE void setPaused(bool paused) { AppSettings::shared().setMonitoringPaused(paused); }

    // "classic" or "playful".
    Q_INVOKABLE void setTheme(const QString &id) { AppSettings::shared().setAppThemeID(id); }
    // The program held dark, or light.
    Q_INVOKABLE void setDark(bool dark)
    {
        Appearance::setApplicationAppearance(dark ? Appearance::Choice::dark : Appearance::Choice::light);
    }
    // The clipboard's text and the keystrokes sent so far.
    Q_INVOKABLE QString clipboardText() const { return QString::fromUtf8(m_platform.pasteboard.textData().value_or(QByteArray())); }
    Q_INVOKABLE int pastesSent() const { return m_platform.keys.pasteCount; }

    // The main hotkey becomes Super+Alt and the key V.
    Q_INVOKABLE void changeHistoryHotkey()
    {
        AppSettings::shared().setShortcutModifiers(4096 | 2048);  // the stored control and option masks
        AppSettings::shared().setShortcutKeyCode(9);
    }

Q_SIGNALS:
    void changed();

private:
    ViewHost *m_host;
    Platform &m_platform;
    std::vector<std::unique_ptr<ModelContainer>> m_containers;
    int m_closes = 0;
    int m_settingsOpened = 0;
};

} // namespace

void qbQmlTestSetup(QQmlEngine *engine)
{
    static Platform platform;
    ThumbnailImageProvider::install(*engine);
    auto *fixture = new HistoryViewFixture(platform);
    fixture->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("fixture"), fixture);
}

#include "setup.moc"
