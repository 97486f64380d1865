#pragma once

#include "analysis/OCRService.h"

#include <QAbstractListModel>
#include <QList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The recognised lines of the image-text sheet's line-by-line card.
class OCRLineListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by OCRResultSheetModel")
public:
    enum Role { NumberRole = Qt::UserRole + 1, TextRole, ConfidenceRole, BadgeTextRole, HighConfidenceRole };

    using QAbstractListModel::QAbstractListModel;

    void setLines(const QList<OCRLine> &lines);
    const QList<OCRLine> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<OCRLine> m_lines;
};

// The web links the image-text sheet found. Only http, https and mailto
// addresses open; any other is listed but not openable.
class OCRLinkListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by OCRResultSheetModel")
public:
    enum Role { AddressRole = Qt::UserRole + 1, OpenableRole };

    using QAbstractListModel::QAbstractListModel;

    void setUrls(const QList<QUrl> &urls);
    const QList<QUrl> &urls() const { return m_urls; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<QUrl> m_urls;
};

namespace OCRDisplay {
// A confidence as a whole percentage, truncated: 0.956 reads "95%". A value
// that is not a finite number reads "0%"; the value is kept within 0…100 %.
QString percentText(float confidence);
}
