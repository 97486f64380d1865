#pragma once

// A ClipSource and ClipActions for tests of panes and sheets with no window
// behind them. Include after the clip layer is on the test's include path.

#include "ClipActions.h"
#include "ClipSource.h"

#include <QHash>
#include <QStringList>

// Clips held in memory, looked up by id, in the store context `context`
// when one is set; emit clipsChanged() by hand.
class FakeClipSource final : public ClipSource
{
public:
    QHash<QUuid, ClipboardItemPtr> clips;
    ModelContext *context = nullptr;

    ClipboardItemPtr item(const QUuid &id) const override { return clips.value(id); }
    ModelContext *modelContext() const override { return context; }
};

// Records each call as "<action> <clip text>[ <text>]".
class FakeClipActions final : public ClipActions
{
public:
    QStringList calls;

    void copyToClipboard(const ClipboardItemPtr &clip) override { record(QStringLiteral("copy"), clip); }
    void togglePin(const ClipboardItemPtr &clip) override { record(QStringLiteral("pin"), clip); }
    void deleteItem(const ClipboardItemPtr &clip) override { record(QStringLiteral("delete"), clip); }
    void setExpiry(const ClipboardItemPtr &clip, int seconds) override
    {
        record(QStringLiteral("expire"), clip, QString::number(seconds));
    }
    bool editItem(const ClipboardItemPtr &clip, const QString &text) override
    {
        record(QStringLiteral("edit"), clip, text);
        return true;
    }
    void saveTextAsNewItem(const QString &text, const ClipboardItemPtr &original) override
    {
        record(QStringLiteral("save"), original, text);
    }
    ClipboardMonitor *clipboardMonitor() const override { return nullptr; }

private:
    void record(const QString &action, const ClipboardItemPtr &clip, const QString &text = {})
    {
        QString call = action + u' ' + (clip ? clip->getContentAsString().value_or(QString()) : QStringLiteral("-"));
        if (!text.isEmpty())
            call += u' ' + text;
        calls.append(call);
    }
};
