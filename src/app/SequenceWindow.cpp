#include "SequenceWindow.h"

#include "settings/AppSettings.h"
#include "ui/clips/PasteStackViewModel.h"
#include "design/QBTokens.h"
#include "ui/clips/SequentialPasteManager.h"
#include "ShellQml.h"
#include "WindowPlacement.h"

#include <QCursor>
#include <QQuickItem>
#include <QScreen>

ViewSpec SequenceWindow::viewSpec()
{
    return {ShellQml::url(QStringLiteral("SequenceQueueView.qml")), [](ViewHost &host) {
                auto *model = new PasteStackViewModel(host.pasteStack(), AppSettings::shared(), &host);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}

SequenceWindow::SequenceWindow(SequentialPasteManager *manager)
{
    QPointer<SequentialPasteManager> stack(manager);
    m_host = new ViewHost([stack] { if (stack) stack->resetQueue(); }, {.pasteStack = manager}, this);
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    resize(windowWidth, initialHeight);
    const ViewSpec spec = viewSpec();
    setContent(ShellQml::engine(), {spec.source, spec.propertiesFor(*m_host), true, false, 0});
    if (QQuickItem *root = rootItem())
        connect(root, &QQuickItem::implicitHeightChanged, this, &SequenceWindow::fitHeight);
    connect(&QBTokens::shared(), &QBTokens::changed, this, &SequenceWindow::updateShape);
    updateShape();
}

void SequenceWindow::fitHeight()
{
    QQuickItem *root = rootItem();
    const int h = root ? qMax(1, qRound(root->implicitHeight())) : initialHeight;
    // Qt's origin is the top left: keeping y keeps the top edge.
    setGeometry(x(), y(), windowWidth, h);
    updateShape();
}

void SequenceWindow::updateShape() { roundCorners(this, QBTokens::shared().playful() ? 20 : 14); }

SequenceWindowController::SequenceWindowController(SequentialPasteManager *manager, QObject *parent)
    : QObject(parent), m_manager(manager)
{
    connect(manager, &SequentialPasteManager::entryAdded, this, &SequenceWindowController::show);
    connect(manager, &SequentialPasteManager::stackEnded, this, &SequenceWindowController::drop);
}

SequenceWindowController::~SequenceWindowController() = default;

void SequenceWindowController::show()
{
    if (!m_window)
        m_window = std::make_unique<SequenceWindow>(m_manager);
    SequenceWindow &window = *m_window;
    applyThemeShadow(&window);
    if (!m_hasPositionedWindow) {
        const QPoint pointer = QCursor::pos();
        if (const QScreen *screen = activeScreen(pointer)) {
            const double flip = WindowPlacement::desktopFlipHeight();
            const QSizeF size = window.size();
            const WindowPlacement::Point topLeft = WindowPlacement::sequenceWindowTopLeft(
                WindowPlacement::flipped(QPointF(pointer), flip),
                WindowPlacement::flipped(QRectF(screen->availableGeometry()), flip), size);
            const QRectF frame = WindowPlacement::toQt({topLeft.x, topLeft.y - size.height(), size.width(), size.height()},
                                                       flip);
            window.setPosition(frame.topLeft().toPoint());
            m_hasPositionedWindow = true;
        }
    }
    window.fitHeight();
    orderFront(&window, false);
}

void SequenceWindowController::drop()
{
    m_hasPositionedWindow = false;
    if (!m_window)
        return;
    m_window->hide();
    // Its own buttons end the stack: let the click return first.
    m_window.release()->deleteLater();
}
