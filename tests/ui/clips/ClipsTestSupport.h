#pragma once

// Clips made to measure in a fresh store with every platform service faked,
// and the store's clips as a window hands them to its panes.

#include "../../capture/CaptureTestSupport.h"

#include "ClipSource.h"
#include "ModelContext.h"
#include "PasteHelper.h"
#include "StoreClipActions.h"
#include "StoreConnection.h"
#include "TestSupport.h"

#include <QSignalSpy>

#include <memory>

namespace clipstest {

// A short rich text, as RTF.
inline const QByteArray kRtf = "{\\rtf1\\ansi {\\b bold} text}";

// A clip to store, described in a chain: Clip("text").at(when).from("Mail").
struct Clip {
    explicit Clip(QString t) : text(std::move(t)) {}
    Clip &of(ClipboardType t) { type = t; return *this; }
    Clip &at(const QDateTime &w) { when = w; return *this; }
    Clip &from(const QString &a) { app = a; return *this; }
    Clip &tagged(const QStringList &t) { tags = t; return *this; }
    Clip &copied(qint64 n) { copyCount = n; return *this; }
    Clip &pin() { pinned = true; return *this; }

    QString text;
    ClipboardType type = ClipboardType::plainText;
    QDateTime when;
    std::optional<QString> app;
    std::optional<QString> bundleID;
    QStringList tags;
    qint64 copyCount = 0;
    bool pinned = false;
};

inline ClipboardItemPtr makeClip(const Clip &c)
{
    ClipboardItem::Values v;
    v.timestamp = c.when.isValid() ? c.when : QDateTime::currentDateTimeUtc();
    v.type = c.type;
    v.content = c.text.toUtf8();
    v.preview = ClipboardItem::previewOf(c.text);
    v.size = v.content.size();
    v.sourceAppName = c.app;
    v.sourceAppBundleID = c.bundleID;
    v.tags = c.tags;
    v.copyCount = c.copyCount;
    v.isPinned = c.pinned;
    return std::make_shared<ClipboardItem>(v);
}

// Noon of a day in March 2024, local time.
inline QDateTime march(int day, int hour = 12, int minute = 0, int second = 0, int msec = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second, msec));
}

inline QStringList texts(const QList<ClipboardItemPtr> &items) { return previews(items); }

// Runs the events until a paste asked for before the call has sent its
// keystroke, if it was going to (PasteHelper sends it pasteDelayMs after the ask).
inline bool pasteKeystrokeDue() { return qbtest::timersStartedBeforeHaveRun(PasteHelper::pasteDelayMs); }

// The clips of a store context as a window hands them to its panes, with no
// window behind them: each looked up in the context, the store's clip
// actions on them, and `clipsChanged` after each write of those actions (as
// a window reads its clips again). A failure of the actions is kept where a
// window shows it, in its error line.
class StoreClipSource final : public ClipSource
{
public:
    explicit StoreClipSource(ModelContext *context, ClipboardMonitor *monitor = nullptr)
        : m_context(context), actions(context, monitor, [this](const QUuid &id) { return item(id); })
    {
        actions.setReady(true);
        QObject::connect(&actions, &StoreClipActions::changed, this, &StoreClipSource::read);
        QObject::connect(&actions, &StoreClipActions::failed, this,
                         [this](const QString &message) { errorMessage = message; });
    }

    ClipboardItemPtr item(const QUuid &id) const override { return m_context->find<ClipboardItem>(id); }
    ModelContext *modelContext() const override { return m_context; }
    // The clips read again, as a window does after a write of the store.
    void read() { Q_EMIT clipsChanged(); }

private:
    ModelContext *m_context;

public:
    StoreClipActions actions;
    QString errorMessage;
};

struct ClipsHarness : CaptureHarness {
    ModelContext context{*store.container};

    // Stores clips through a context of their own, as another part of the program would.
    QList<ClipboardItemPtr> store_(const QList<ClipboardItemPtr> &clips)
    {
        ModelContext other(*store.container);
        for (const ClipboardItemPtr &clip : clips)
            other.insert(clip);
        other.save();
        return clips;
    }
    ClipboardItemPtr add(const Clip &c) { return store_({makeClip(c)}).first(); }

    // Makes every write of the clip table fail until the returned guard goes.
    std::unique_ptr<RefusedWrites> refuseWrites()
    {
        return std::make_unique<RefusedWrites>(*store.container, "ZCLIPBOARDITEM");
    }

    QStringList signalsNamed(const QString &name) const
    {
        QStringList out;
        for (const auto &s : analytics.sent)
            if (s.name == name)
                out.append(s.parameters.isEmpty() ? QString() : s.parameters.first());
        return out;
    }
};

// A pane's clips over the harness's store: `source` and its `actions`, as
// its window would hand them.
struct PaneClipsHarness : ClipsHarness {
    std::unique_ptr<StoreClipSource> source;

    explicit PaneClipsHarness(bool withMonitor = false)
        : source(std::make_unique<StoreClipSource>(&context, withMonitor ? monitor.get() : nullptr))
    {
    }

    // The context's own object of a clip.
    ClipboardItemPtr mine(const ClipboardItemPtr &clip) const { return source->item(clip->id()); }
};

} // namespace clipstest
