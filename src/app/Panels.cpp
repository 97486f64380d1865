#include "Panels.h"

#include "platform/base/Diagnostics.h"
#include "platform/base/Heaps.h"
#include "ui/clips/PasteHelper.h"
#include "design/QBFonts.h"
#include "design/QBTokens.h"
#include "capture/TargetAppTracker.h"
#include "platform/base/Timings.h"
#include "platform/base/UserDefaults.h"
#include "WindowPlacement.h"
#include "platform/Workspace.h"
#include "ui/kit/IncubationSlices.h"
#include "ui/kit/ViewEngine.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <algorithm>
#include <QCursor>
#include <QGuiApplication>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegion>
#include <QScreen>
#include <QTimer>

#include <xcb/xcb.h>

#include <limits>

namespace {

// Window shapes and stacking exist on X11 only (not offscreen).
bool shapesWindows() { return QGuiApplication::platformName() == u"xcb"; }

// A keyboard grab (such as the one the global hotkey's key press starts)
// sends the focused window a focus-out and, when it ends, a focus-in, though
// the focus never moved. Taken as real, the end of the hotkey's grab gives the
// focus back to the window that had it after the panel was shown, and the
// panel closes at once; like the window manager, ignore them.
class GrabFocusFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const int kind = event->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        return focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB;
    }
};

// The program's fonts are there before any window is: a font added once a
// window exists makes that window lay out all its text again, from empty font
// caches, on its next frame.
QWindow *withFontsRegistered(QWindow *parent)
{
    QBFonts::fredokaAvailable();
    return parent;
}

void filterGrabFocusEvents()
{
    static bool installed = false;
    if (installed || !shapesWindows())
        return;
    installed = true;
    QCoreApplication::instance()->installNativeEventFilter(new GrabFocusFilter);
}

} // namespace

QScreen *activeScreen(QPoint point)
{
    if (QScreen *screen = QGuiApplication::screenAt(point))
        return screen;
    return QGuiApplication::primaryScreen();
}

void orderFront(QWindow *window, bool focus)
{
    window->show();
    if (shapesWindows())
        window->raise();
    if (focus)
        window->requestActivate();
}

void applyThemeShadow(QWindow *window)
{
    const bool noShadow = QBTokens::shared().playful();
    if (window->flags().testFlag(Qt::NoDropShadowWindowHint) != noShadow)
        window->setFlag(Qt::NoDropShadowWindowHint, noShadow);
}

void roundCorners(QWindow *window, qreal radius)
{
    if (radius <= 0 || !shapesWindows())
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, window->width(), window->height()), radius, radius);
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// ---- QmlWindow ----

QmlWindow::QmlWindow(QWindow *parent) : QQuickWindow(withFontsRegistered(parent))
{
    // A hidden window gives back its scene graph and graphics resources; the
    // view and its state stay for the next show.
    setPersistentGraphics(false);
    setPersistentSceneGraph(false);
    // Screen readers keep what they read of a window: tell them when it is
    // shown or hidden (Qt Quick windows do not), once the new state reads.
    connect(this, &QWindow::visibleChanged, this, [this](bool visible) {
        QAccessibleEvent event(this, visible ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&event);
    });
    if (Timings::enabled()) {
        connect(
            this, &QQuickWindow::frameSwapped, this,
            [this] { Timings::mark(QStringLiteral("frame ") + QString::fromLatin1(metaObject()->className())); },
            Qt::DirectConnection);
    }
}

void QmlWindow::hideEvent(QHideEvent *event)
{
    QQuickWindow::hideEvent(event);
    releaseResources();
    // What drawing it kept free in the heaps goes back once the program is quiet.
    Heaps::giveBackWhenQuiet();
}

QmlWindow::~QmlWindow()
{
    delete m_root;
    endSlices();
}

bool QmlWindow::setContent(QQmlEngine &engine, const Content &content)
{
    m_content = content;
    m_viewSource = content.view;
    // Made in slices: the root's and the view's files are read on the loader
    // thread while this one goes on with its events, then the view is made.
    m_slices = content.inSlices && !content.view.isEmpty() ? IncubationSlices::hold(engine) : nullptr;
    if (!m_slices) {
        QQmlComponent root(&engine, ViewEngine::url(QStringLiteral("WindowRoot.qml")));
        return makeRoot(root);
    }
    m_engine = &engine;
    delete m_rootFile;
    m_rootFile = new QQmlComponent(&engine, ViewEngine::url(QStringLiteral("WindowRoot.qml")),
                                   QQmlComponent::Asynchronous, this);
    m_viewFile = new QQmlComponent(&engine, content.view, QQmlComponent::Asynchronous, this);
    connect(m_rootFile, &QQmlComponent::statusChanged, this, &QmlWindow::rootFileRead);
    connect(m_viewFile, &QQmlComponent::statusChanged, this, &QmlWindow::viewFileRead);
    rootFileRead();
    return true;
}

void QmlWindow::rootFileRead()
{
    if (!m_rootFile || m_rootFile->isLoading())
        return;
    QQmlComponent *file = std::exchange(m_rootFile, nullptr);
    file->deleteLater();
    if (!makeRoot(*file))
        return;
    viewFileRead();
}

void QmlWindow::viewFileRead()
{
    if (m_root && m_viewFile && !m_viewFile->isLoading())
        m_root->setProperty("holdView", false);
}

bool QmlWindow::makeRoot(QQmlComponent &component)
{
    // A component that did not load cannot be given properties.
    if (!component.isReady()) {
        for (const QQmlError &error : component.errors())
            Diagnostics::print(QStringLiteral("❌ ") + error.toString());
        endSlices();
        return false;
    }
    const bool inSlices = !m_slices.isNull();
    const QVariantMap properties{
        {QStringLiteral("viewSource"), m_content.view},
        {QStringLiteral("viewProperties"), m_content.properties},
        {QStringLiteral("themed"), m_content.themed},
        {QStringLiteral("movableByBackground"), m_content.movableByBackground},
        {QStringLiteral("cornerRadius"), m_content.cornerRadius},
        {QStringLiteral("asynchronous"), inSlices},
        {QStringLiteral("holdView"), inSlices},
    };
    QObject *object = component.createWithInitialProperties(properties);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        for (const QQmlError &error : component.errors())
            Diagnostics::print(QStringLiteral("❌ ") + error.toString());
        delete object;
        endSlices();
        return false;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    delete m_root;
    item->setParent(this);
    item->setParentItem(contentItem());
    item->setSize(size());
    m_root = item;
    // Told once the incubation that made the view has returned.
    if (inSlices)
        connect(item, SIGNAL(viewLoaded()), this, SLOT(viewLoaded()), Qt::QueuedConnection);
    return true;
}

void QmlWindow::endSlices()
{
    if (IncubationSlices *slices = std::exchange(m_slices, nullptr))
        slices->release();
}

void QmlWindow::viewLoaded()
{
    if (!m_slices)
        return;
    // Its parts are still being made: told again once they are.
    if (QQuickItem *made = loadedView(); made && !view()) {
        connect(made, SIGNAL(madeChanged()), this, SLOT(viewLoaded()),
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    endSlices();
    Q_EMIT viewMade();
}

bool QmlWindow::isBeingMade() const { return !m_slices.isNull() && !view(); }

void QmlWindow::finishContent()
{
    if (view())
        return;
    if (!m_slices) {
        // A view made again (at a theme change) while another is made in
        // slices: its parts are made now.
        QQmlEngine *engine = m_root ? qmlEngine(m_root) : nullptr;
        if (IncubationSlices *slices = IncubationSlices::of(engine))
            slices->finish();
        return;
    }
    // The root's file, if it is still being read, is read now and the root
    // made; then the view's, and the view's making begins and is made to its
    // end.
    if (m_rootFile) {
        delete std::exchange(m_rootFile, nullptr);
        QQmlComponent root(m_engine, ViewEngine::url(QStringLiteral("WindowRoot.qml")));
        if (!makeRoot(root))
            return;
    }
    if (m_root->property("holdView").toBool()) {
        QQmlComponent file(m_engine, m_viewSource);
        m_root->setProperty("holdView", false);
    }
    m_slices->finish();
    if (view())
        viewLoaded();
    else
        Diagnostics::print(QStringLiteral("❌ The view %1 could not be made at once").arg(m_viewSource.toString()));
}

QQuickItem *QmlWindow::view() const
{
    QQuickItem *item = loadedView();
    // A view made in parts has a `made` property.
    const QVariant made = item ? item->property("made") : QVariant();
    return !made.isValid() || made.toBool() ? item : nullptr;
}

QQuickItem *QmlWindow::loadedView() const
{
    if (!m_root)
        return nullptr;
    // The loader in the item tree: the one a theme change replaced may live
    // on a moment as a child object, out of the tree.
    const QList<QQuickItem *> loaders = m_root->findChildren<QQuickItem *>(QStringLiteral("viewLoader"));
    const auto inTree = std::find_if(loaders.cbegin(), loaders.cend(),
                                     [](const QQuickItem *loader) { return loader->parentItem() != nullptr; });
    return inTree != loaders.cend() ? (*inTree)->property("item").value<QQuickItem *>() : nullptr;
}

void QmlWindow::drawHidden(bool paint)
{
    if (isVisible() || !m_root)
        return;
    // A transparent content still has its scene made; the renderer skips it.
    const qreal opacity = contentItem()->opacity();
    if (!paint)
        contentItem()->setOpacity(0);
    // The software scene graph draws a window that is not exposed.
    grabWindow();
    contentItem()->setOpacity(opacity);
}

bool QmlWindow::hasChildWindow() const
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window != this && window->isVisible() && window->transientParent() == this)
            return true;
    return false;
}

void QmlWindow::resizeEvent(QResizeEvent *event)
{
    QQuickWindow::resizeEvent(event);
    if (m_root)
        m_root->setSize(size());
}

// ---- PanelWindow ----

PanelWindow::PanelWindow(QSize size, qreal cornerRadius) : m_cornerRadius(cornerRadius)
{
    filterGrabFocusEvents();
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setColor(Qt::transparent);
    resize(size);
    connect(this, &QWindow::activeChanged, this, [this] {
        if (!isActive() && losesFocus())
            resignKey();
    });
}

// Qt reports the focus lost late (it waits briefly for a focus-in that may
// follow the focus-out), so on a busy desktop a loss from before the panel was
// shown, or from the window the panel is taking the focus from, can come after
// the panel is up. Only a loss after the panel had the focus, with the focus
// now elsewhere on the server, is one.
bool PanelWindow::losesFocus() const
{
    if (!shapesWindows())
        return true;
    return m_hadFocus && Workspace::shared().focusedWindow() != quint32(winId());
}

void PanelWindow::showEvent(QShowEvent *event)
{
    m_hadFocus = false;
    QmlWindow::showEvent(event);
}

bool PanelWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    if (eventType == "xcb_generic_event_t") {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_FOCUS_IN) {
            const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
            // A move made while a grab lasts (the tray's click) is one too.
            if (focus->mode != XCB_NOTIFY_MODE_GRAB && focus->mode != XCB_NOTIFY_MODE_UNGRAB
                && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
                m_hadFocus = true;
        }
    }
    return QmlWindow::nativeEvent(eventType, message, result);
}

void PanelWindow::resignKey()
{
    if (!isVisible())
        return;
    if (keepsOpenOnResign() || PasteHelper::lendsFocus(this))
        return;
    if (hasChildWindow())
        return;
    // Said, so that a panel gone on a busy desktop can be told apart from one
    // closed by the user.
    Diagnostics::print(QStringLiteral("➡️ %1 closes: the focus went to window 0x%2")
                           .arg(QString::fromLatin1(metaObject()->className()),
                                QString::number(Workspace::shared().focusedWindow(), 16)));
    if (onResignKey)
        onResignKey();
}

void PanelWindow::hidePanel()
{
    const bool hadFocus = isActive();
    hide();
    // The panel took the focus from the application the user came from.
    if (hadFocus)
        TargetAppTracker::shared().activateTarget();
}

void PanelWindow::orderFrontAndFocus()
{
    applyThemeShadow(this);
    orderFront(this, true);
}

void PanelWindow::resizeEvent(QResizeEvent *event)
{
    QmlWindow::resizeEvent(event);
    roundCorners(this, m_cornerRadius);
}

// ---- FloatingPanel ----

FloatingPanel::FloatingPanel() : PanelWindow(panelSize, 12)
{
    setMinimumSize(panelSize);
    setMaximumSize(panelSize);
    // No title bar shows it; screen readers and window lists read it.
    setTitle(QStringLiteral("Quillbox"));
}

bool FloatingPanel::keepsOpenOnResign() const
{
    return UserDefaults::standard().boolValue(QStringLiteral("keepWindowOpen"));
}

void FloatingPanel::showCentered()
{
    if (QScreen *screen = activeScreen(QCursor::pos())) {
        const double flip = WindowPlacement::desktopFlipHeight();
        const WindowPlacement::Point origin = WindowPlacement::centeredOrigin(
            WindowPlacement::flipped(QRectF(screen->availableGeometry()), flip), QSizeF(size()));
        const QRectF frame = WindowPlacement::toQt({origin.x, origin.y, double(width()), double(height())}, flip);
        setPosition(frame.topLeft().toPoint());
    }
    orderFrontAndFocus();
}

// ---- HUDPanel ----

HUDPanel::HUDPanel() : PanelWindow(panelSize, 14) { setTitle(QStringLiteral("Quick Paste")); }

void HUDPanel::showNearMouse()
{
    const QPoint pointer = QCursor::pos();
    if (QScreen *screen = activeScreen(pointer)) {
        const double flip = WindowPlacement::desktopFlipHeight();
        const WindowPlacement::Point origin = WindowPlacement::nearPointerOrigin(
            WindowPlacement::flipped(QPointF(pointer), flip),
            WindowPlacement::flipped(QRectF(screen->availableGeometry()), flip), QSizeF(panelSize));
        setGeometry(WindowPlacement::toQt({origin.x, origin.y, double(panelSize.width()), double(panelSize.height())}, flip)
                        .toRect());
    }
    orderFrontAndFocus();
}

// ---- PopoverPanel ----

PopoverPanel::PopoverPanel() : PanelWindow(panelSize, 12) { setTitle(QStringLiteral("Recent clips")); }

void PopoverPanel::showBeside(const QRect &anchor)
{
    m_anchor = anchor.isEmpty() ? QRect(QCursor::pos(), QSize(0, 0)) : anchor;
    if (!m_fit && rootItem())
        m_fit = connect(rootItem(), &QQuickItem::implicitHeightChanged, this, [this] {
            if (isVisible())
                place();
        });
    place();
    orderFrontAndFocus();
}

void PopoverPanel::place()
{
    const int contentHeight = rootItem() ? qRound(rootItem()->implicitHeight()) : 0;
    const QSize size(panelSize.width(), contentHeight > 0 ? contentHeight : panelSize.height());
    QScreen *screen = activeScreen(m_anchor.center());
    if (!screen) {
        resize(size);
        return;
    }
    const double flip = WindowPlacement::desktopFlipHeight();
    const WindowPlacement::Point origin = WindowPlacement::popoverOrigin(
        WindowPlacement::flipped(QRectF(m_anchor), flip),
        WindowPlacement::flipped(QRectF(screen->availableGeometry()), flip), QSizeF(size));
    setGeometry(WindowPlacement::toQt({origin.x, origin.y, double(size.width()), double(size.height())}, flip).toRect());
}

// ---- AppWindow ----

AppWindow::AppWindow(QSize size, const QString &title, bool minimizable)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (minimizable)
        flags |= Qt::WindowMinimizeButtonHint;
    setFlags(flags);
    setTitle(title);
    resize(size);
    setMinimumSize(size);
    setMaximumSize(size);
}

void AppWindow::center()
{
    if (QScreen *screen = activeScreen(QCursor::pos())) {
        const QRect area = screen->availableGeometry();
        setPosition(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void AppWindow::fixFullSizeFrame(QWindow *window, QSize size)
{
    if (!window)
        return;
    // Qt's origin is the top left: a resize keeps the top edge.
    if (window->size() != size)
        window->resize(size);
    QTimer::singleShot(0, window, [window, size] {
        if (window->size() != size)
            window->resize(size);
    });
}
