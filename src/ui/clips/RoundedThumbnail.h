#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A clip's thumbnail from the thumbnail cache, filling the item with its
// aspect kept (cropped), inside rounded corners.
class RoundedThumbnail : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
public:
    explicit RoundedThumbnail(QQuickItem *parent = nullptr);

    // The thumbnail's image source ("image://quillbox-thumbnail/<id>/<revision>").
    QString source() const { return m_source; }
    void setSource(const QString &source);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void radiusChanged();

private:
    QString m_source;
    qreal m_radius = 0;
};
