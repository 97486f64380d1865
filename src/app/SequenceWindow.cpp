#include "SequenceWindow.h"

#include "AppQml.h"
#include "QBTokens.h"
#include "SequentialPasteManager.h"

#include <QQuickItem>

SequenceViewHost::SequenceViewHost(SequentialPasteManager *manager) : m_manager(manager) {}

void SequenceViewHost::set(const QVariantList &items, int currentIndex, const QStringList &pasteKeys,
                           const QStringList &addKeys)
{
    m_items = items;
    m_currentIndex = currentIndex;
    m_pasteKeys = pasteKeys;
    m_addKeys = addKeys;
    Q_EMIT changed();
}

void SequenceViewHost::close() { m_manager->resetQueue(); }
void SequenceViewHost::clearAll() { m_manager->clearAll(); }

SequenceWindow::SequenceWindow(SequentialPasteManager *manager) : m_host(manager)
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    resize(windowWidth, initialHeight);
    setContent(AppQml::engine(), {AppQml::url(QStringLiteral("SequenceQueueView.qml")), &m_host, true, false, 0});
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
