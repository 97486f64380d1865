#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class IncubationSlices;
class QQmlComponent;
class QQmlEngine;
class QScreen;

// The screen the user works on: the one under `point`, else the primary.
QScreen *activeScreen(QPoint point);
// Shows and raises a window (raising only where the platform stacks
// windows); with `focus`, it also asks for the keyboard focus.
void orderFront(QWindow *window, bool focus);
// Asks for a drop shadow under the window, except under the playful family
// (the compositor draws shadows here, and honours the request where it can).
void applyThemeShadow(QWindow *window);
// Rounds the window's corners with a shape mask (also without a compositor),
// where the platform shapes windows.
void roundCorners(QWindow *window, qreal radius);

// A window whose content is the program's QML window root (WindowRoot.qml)
// around one view. The root item is created once and kept: hiding the window
// keeps the view and its state for the next show.
class QmlWindow : public QQuickWindow
{
    Q_OBJECT
public:
    struct Content {
        QUrl view;                  // the view's QML file
        QVariantMap properties;     // handed to the view (its required properties)
        bool themed = true;         // wrapped in QBThemeRoot
        bool movableByBackground = false;
        qreal cornerRadius = 0;
        // Made a few milliseconds at a time between events, never in one
        // block (viewMade() says when it is there; finishContent() makes
        // the rest at once).
        bool inSlices = false;
    };
    explicit QmlWindow(QWindow *parent = nullptr);
    // The view goes first, before the view models it binds to.
    ~QmlWindow() override;

    // Creates the root item in `engine`; false (with the errors printed) when
    // the QML cannot be loaded.
    bool setContent(QQmlEngine &engine, const Content &content);
    QQuickItem *rootItem() const { return m_root; }
    // The view inside the root (rebuilt when the theme changes); null while
    // it is being made, also while a view made in parts (one with a `made`
    // property) has parts still to make.
    QQuickItem *view() const;
    // Makes what is left of a view being made in slices, at once.
    void finishContent();
    // Its view is being made in slices (viewMade() comes once it is there).
    bool isBeingMade() const;

    // Draws the hidden window once, off screen (where the scene graph can):
    // what its first showing makes and draws for the first time is made now.
    // Without `paint`, its scene is made but nothing in it is painted.
    void drawHidden(bool paint = true);

    // A visible window of the program that stands on this one (a sheet or
    // dialog made transient for it).
    bool hasChildWindow() const;

Q_SIGNALS:
    // The view of a content made in slices is there (emitted once the
    // incubation that made it has returned).
    void viewMade();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private Q_SLOTS:
    void viewLoaded();

private:
    void endSlices();
    // Makes the root item from its read file; false (with the errors
    // printed) when it cannot be made.
    bool makeRoot(QQmlComponent &component);
    void rootFileRead();
    void viewFileRead();
    // The view once its loader has it, made or not.
    QQuickItem *loadedView() const;

private:
    QPointer<QQuickItem> m_root;
    QUrl m_viewSource;
    // Set while the view is being made in slices.
    QPointer<IncubationSlices> m_slices;
    Content m_content;
    QPointer<QQmlEngine> m_engine;
    QPointer<QQmlComponent> m_rootFile;  // the root's file while it is read
    QPointer<QQmlComponent> m_viewFile;  // the view's file, read before the view is made
};

// A frameless panel that stays on top of other windows, with rounded corners.
// It takes the focus when shown (X11 cannot give keys to a window without it)
// and, when it is hidden while it has the focus, gives the focus back to the
// paste target.
class PanelWindow : public QmlWindow
{
    Q_OBJECT
public:
    PanelWindow(QSize size, qreal cornerRadius);

    // Called when the panel loses the focus while visible, unless a window of
    // its own stands on it (and, for the history window, unless
    // "keepWindowOpen" is on).
    std::function<void()> onResignKey;

    qreal cornerRadius() const { return m_cornerRadius; }
    void hidePanel();
    // Shows, raises and focuses the panel.
    void orderFrontAndFocus();

protected:
    virtual bool keepsOpenOnResign() const { return false; }
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool losesFocus() const;
    void resignKey();
    qreal m_cornerRadius;
    bool m_hadFocus = false;  // the server gave this showing the focus
};

// The history window: 1280 x 800, fixed, centred 100 points above the middle.
class FloatingPanel : public PanelWindow
{
    Q_OBJECT
public:
    static constexpr QSize panelSize{1280, 800};
    FloatingPanel();
    void showCentered();

protected:
    bool keepsOpenOnResign() const override;
};

// The quick-paste panel: 300 x 600 beside the pointer.
class HUDPanel : public PanelWindow
{
    Q_OBJECT
public:
    static constexpr QSize panelSize{300, 600};
    HUDPanel();
    void showNearMouse();
};

// The status popover: 380 wide, as high as its view (532 while the view
// gives no height), beside the tray icon (or the pointer).
class PopoverPanel : public PanelWindow
{
    Q_OBJECT
public:
    static constexpr QSize panelSize{380, 532};
    PopoverPanel();
    // `anchor`: the tray icon's geometry in screen coordinates, or an empty
    // rectangle when the tray gives none (the pointer is taken then). While
    // it is shown, it follows its view's height, still beside the anchor.
    void showBeside(const QRect &anchor);

private:
    void place();
    QRect m_anchor;
    QMetaObject::Connection m_fit;
};

// A normal titled window (settings, onboarding) of a fixed size, centred.
class AppWindow : public QmlWindow
{
    Q_OBJECT
public:
    AppWindow(QSize size, const QString &title, bool minimizable);
    void center();
    // Keeps the window exactly `size`, now and on the next turn, with its top
    // edge where it is, and the content filling it.
    static void fixFullSizeFrame(QWindow *window, QSize size);
};
