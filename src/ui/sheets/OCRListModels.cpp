#include "OCRListModels.h"

#include "analysis/WebLink.h"

#include <cmath>

QString OCRDisplay::percentText(float confidence)
{
    if (!std::isfinite(confidence))
        return QStringLiteral("0%");
    // Multiplied as a 32-bit float, as stored: 0.7 reads 70%, not 69%.
    const float percent = std::trunc(confidence * 100.0f);
    return QString::number(qBound(0, int(percent), 100)) + u'%';
}

void OCRLineListModel::setLines(const QList<OCRLine> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

int OCRLineListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }

QVariant OCRLineListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OCRLine &line = m_lines[index.row()];
    switch (role) {
    case NumberRole: return index.row() + 1;
    case TextRole: return line.text;
    case ConfidenceRole: return double(line.confidence);
    case BadgeTextRole: return OCRDisplay::percentText(line.confidence);
    case HighConfidenceRole: return line.confidence > 0.8f;
    }
    return {};
}

QHash<int, QByteArray> OCRLineListModel::roleNames() const
{
    return {{NumberRole, "number"},
            {TextRole, "text"},
            {ConfidenceRole, "confidence"},
            {BadgeTextRole, "badgeText"},
            {HighConfidenceRole, "highConfidence"}};
}

void OCRLinkListModel::setUrls(const QList<QUrl> &urls)
{
    beginResetModel();
    m_urls = urls;
    endResetModel();
}

int OCRLinkListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_urls.size()); }

QVariant OCRLinkListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QUrl &url = m_urls[index.row()];
    switch (role) {
    case AddressRole: return url.toString(QUrl::FullyEncoded);
    case OpenableRole: return WebLink::isOpenable(url);
    }
    return {};
}

QHash<int, QByteArray> OCRLinkListModel::roleNames() const { return {{AddressRole, "address"}, {OpenableRole, "openable"}}; }
