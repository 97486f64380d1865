#pragma once

#include "ui/clips/ClipListModel.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

// The rows of the quick-paste panel, with what a row draws as roles; titles
// and match lines follow the panel's query.
class QuickPasteListModel : public ClipListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the quick-paste panel's view model.")
public:
    enum Role {
        ClipIdRole = Qt::UserRole + 1,
        TitleRole,              // QuickPasteText::title
        TitleHighlightsRole,    // every occurrence of the query: [location, length] pairs
        MatchContextRole,       // where the query matched, or empty
        MatchContextHighlightsRole,
        MetaRole,               // "Firefox · used 3× · 5 min"
        KindRole,
        TileStyleRole,        // a ClipListModel::TileStyle
        TileColorRole,
        TileDetectorRole,
        TileThumbnailRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    explicit QuickPasteListModel(QObject *parent = nullptr);

    QVariant clipData(const ClipboardItem &item, int row, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The query the rows are worded for (as typed).
    void setQuery(const QString &query);
    // The moment the times are counted to (the clock when unset).
    void setNow(const QDateTime &now) { m_now = now; }

private:
    QString m_query;
    QDateTime m_now;
};
