#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// Put in the detail pane's QML: installs the image providers its previews
// load from (link pictures, image clips, file thumbnails and icons) on the
// engine that shows the pane, whoever made the pane's view model.
class DetailImageProviders : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

public:
    using QObject::QObject;

    void classBegin() override;
    void componentComplete() override {}
};
