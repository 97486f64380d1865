#pragma once

// A history view model over a fresh store with every platform service faked,
// and clips made to measure.

#include "../../capture/CaptureTestSupport.h"

#include "MainWindowViewModel.h"
#include "StoreConnection.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <memory>

namespace historytest {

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

struct HistoryHarness : CaptureHarness {
    ModelContext context{*store.container};
    std::unique_ptr<MainWindowViewModel> vm;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit HistoryHarness(bool withMonitor = false)
    {
        vm = std::make_unique<MainWindowViewModel>(&context, withMonitor ? monitor.get() : nullptr);
        tester = std::make_unique<QAbstractItemModelTester>(vm->items(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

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

    // The view model's own object of a clip.
    ClipboardItemPtr mine(const ClipboardItemPtr &clip) const { return vm->item(clip->id()); }
    QStringList listed() const { return texts(vm->displayItems()); }
    QString selectedText() const { return vm->selectedItem() ? vm->selectedItem()->preview() : QString(); }

    // Makes every write of the clip table fail until the returned guard goes.
    struct Refusal {
        ModelContainer &container;
        ~Refusal()
        {
            for (const char *kind : {"INSERT", "UPDATE", "DELETE"})
                container.connection()->execQuietly(
                    QByteArray("DROP TRIGGER IF EXISTS refuse_").append(kind).constData());
        }
    };
    std::unique_ptr<Refusal> refuseWrites()
    {
        for (const char *kind : {"INSERT", "UPDATE", "DELETE"})
            store.container->connection()->exec(QByteArray("CREATE TEMP TRIGGER refuse_")
                                                    .append(kind)
                                                    .append(" BEFORE ")
                                                    .append(kind)
                                                    .append(" ON ZCLIPBOARDITEM BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                                    .constData());
        return std::unique_ptr<Refusal>(new Refusal{*store.container});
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

// Reads one role of every row.
inline QVariantList column(const HistoryListModel &model, int role)
{
    QVariantList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row), role));
    return out;
}

} // namespace historytest
