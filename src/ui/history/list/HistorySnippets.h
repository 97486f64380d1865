#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ModelContext;
class StoreClipActions;

// The snippets of the history's store as the window's keys and sidebar use
// them: how many there are (counted again by update(), after each save), the
// snippet a slot's key pastes, and a snippet's text written to the
// clipboard. A store that cannot be read keeps the last count and finds no
// snippet (a line is printed). Main thread only.
class HistorySnippets : public QObject
{
    Q_OBJECT

public:
    HistorySnippets(ModelContext *context, StoreClipActions *actions, QObject *parent = nullptr);

    int count() const { return m_count; }
    void update();
    // Of the snippets in the slot (0 … 8), the one edited last; empty for none.
    QString inSlot(int slot) const;

    enum class Write { NotFound, Written, Refused };
    // The snippet's text with its placeholders filled in (before the write,
    // so "{{clipboard}}" is what was there), written as the program's own copy.
    Write write(const QString &snippetId);

Q_SIGNALS:
    void countChanged();

private:
    QPointer<ModelContext> m_context;
    QPointer<StoreClipActions> m_actions;
    int m_count = 0;
};
