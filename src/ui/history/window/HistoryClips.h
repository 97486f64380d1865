#pragma once

#include "ui/clips/ClipSource.h"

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
    ModelContext *modelContext() const override;

private:
    QPointer<MainWindowViewModel> m_history;
};
