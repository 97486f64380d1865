#pragma once

#include "Panels.h"
#include "ui/kit/ViewHost.h"

#include <QObject>
#include <QPointer>

#include <memory>

class PasteStackViewModel;
class SequentialPasteManager;

// The floating window of the paste stack: 340 points wide, as high as its
// content, never focused, dragged by its header only. Its view is
// SequenceQueueView over a PasteStackViewModel.
class SequenceWindow : public QmlWindow
{
    Q_OBJECT
public:
    static constexpr int windowWidth = 340;
    static constexpr int initialHeight = 240;

    // The window's view: SequenceQueueView over a PasteStackViewModel of the
    // host's paste stack.
    static ViewSpec viewSpec();

    explicit SequenceWindow(SequentialPasteManager *manager);

    // Fits the height to the content, keeping the top edge.
    void fitHeight();
    // Rounds the corners for the family in force.
    void updateShape();

private:
    ViewHost *m_host;
};

// Shows the paste stack's window while a stack exists: made and placed beside
// the pointer at the first add of a stack (placed again only when no screen
// was found), brought to the front at each add, dropped when the stack ends.
class SequenceWindowController : public QObject
{
    Q_OBJECT
public:
    explicit SequenceWindowController(SequentialPasteManager *manager, QObject *parent = nullptr);
    ~SequenceWindowController() override;

    SequenceWindow *window() const { return m_window.get(); }

private:
    void show();
    void drop();

    QPointer<SequentialPasteManager> m_manager;
    std::unique_ptr<SequenceWindow> m_window;
    bool m_hasPositionedWindow = false;
};
