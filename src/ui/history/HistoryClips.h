#pragma once

#include "ClipActions.h"
#include "ClipSource.h"

#include <QPointer>

class MainWindowViewModel;

// The history's clips as its panes see them: looked up in the history's
// list, followed through its reloads.
class HistoryClipSource final : public ClipSource
{
    Q_OBJECT

public:
    explicit HistoryClipSource(MainWindowViewModel *history, QObject *parent = nullptr);

    ClipboardItemPtr item(const QUuid &id) const override;
    QMetaObject::Connection onClipsChanged(QObject *context, std::function<void()> changed) override;
    ModelContext *modelContext() const override;

private:
    QPointer<MainWindowViewModel> m_history;
};

// The history's item actions, as its panes call them.
class HistoryClipActions final : public ClipActions
{
    Q_OBJECT

public:
    explicit HistoryClipActions(MainWindowViewModel *history, QObject *parent = nullptr);

    void copyToClipboard(const ClipboardItemPtr &clip) override;
    void togglePin(const ClipboardItemPtr &clip) override;
    void deleteItem(const ClipboardItemPtr &clip) override;
    bool editItem(const ClipboardItemPtr &clip, const QString &text) override;
    void saveTextAsNewItem(const QString &text, const ClipboardItemPtr &original) override;
    ClipboardMonitor *clipboardMonitor() const override;

private:
    QPointer<MainWindowViewModel> m_history;
};
