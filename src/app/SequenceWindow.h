#pragma once

#include "Panels.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

class SequentialPasteManager;

// What the paste-stack view reads and calls: the entries, the position of the
// next one, the key labels of both hotkeys, and the two buttons.
class SequenceViewHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(QStringList pasteKeys READ pasteKeys NOTIFY changed)
    Q_PROPERTY(QStringList addKeys READ addKeys NOTIFY changed)
public:
    explicit SequenceViewHost(SequentialPasteManager *manager);

    QVariantList items() const { return m_items; }
    int currentIndex() const { return m_currentIndex; }
    QStringList pasteKeys() const { return m_pasteKeys; }
    QStringList addKeys() const { return m_addKeys; }
    void set(const QVariantList &items, int currentIndex, const QStringList &pasteKeys, const QStringList &addKeys);

    // "Esc" and "Clear stack".
    Q_INVOKABLE void close();
    Q_INVOKABLE void clearAll();

Q_SIGNALS:
    void changed();

private:
    SequentialPasteManager *m_manager;
    QVariantList m_items;
    int m_currentIndex = 0;
    QStringList m_pasteKeys;
    QStringList m_addKeys;
};

// The floating window of the paste stack: 340 points wide, as high as its
// content, never focused, dragged by its header only.
class SequenceWindow : public QmlWindow
{
    Q_OBJECT
public:
    static constexpr int windowWidth = 340;
    static constexpr int initialHeight = 240;

    explicit SequenceWindow(SequentialPasteManager *manager);
    SequenceViewHost &host() { return m_host; }

    // Fits the height to the content, keeping the top edge.
    void fitHeight();
    // Rounds the corners for the family in force.
    void updateShape();

private:
    SequenceViewHost m_host;
};
