#pragma once

#include "ClipboardItem.h"
#include "HistoryTypes.h"
#include "Text.h"

#include <QAbstractListModel>
#include <QHash>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The clips the history list shows, one row each, with what a row draws as
// roles (texts from ItemDisplay, kinds and tiles from the per-clip caches).
// Row values are worked out when a view asks for them, so only the rows on
// screen cost anything. Filled by MainWindowViewModel; a new list that only
// adds or removes a run of clips is reported as that insertion or removal,
// so views keep their place. Main thread only.
class HistoryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history view model.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        ClipIdRole = Qt::UserRole + 1,
        TypeRole,             // stored type name ("plainText", …)
        KindRole,             // display kind ("text", "link", "image", "code", "file", "color")
        TitleRole,            // ItemDisplay::title (masked text for masked clips)
        TitleHighlightsRole,  // search hits in the title: [location, length] pairs
        SubtitleRole,         // ItemDisplay::subtitle, or empty
        SectionRole,          // day, type or application section title
        IsPinnedRole,
        IsMaskedRole,
        IsSelectedRole,
        SourceAppNameRole,    // empty without one
        TimestampRole,
        ShortTimeRole,
        TagsRole,
        HasTextFoundRole,     // an image clip whose recognition found text
        ExpiresAtRole,        // invalid date without expiry
        TileStyleRole,        // "swatch", "thumbnail", "detector" or "type"
        TileColorRole,        // the swatch colour
        TileDetectorRole,     // the detector kind's raw value
        TileThumbnailRole,    // image source of the thumbnail
        DisplayPreviewRole,
        FormattedSizeRole,
        CopyCountRole,
        AccessibilityLabelRole,
    };
    Q_ENUM(Role)

    // How the model learns a row's section and title highlights.
    struct Context {
        std::function<QString(const ClipboardItem &)> section;
        std::function<QList<Utf16Range>(const ClipboardItemPtr &, const QString &title)> titleHighlights;
    };

    explicit HistoryListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    const QList<ClipboardItemPtr> &items() const { return m_items; }
    ClipboardItemPtr itemAt(int row) const;
    // The row of a clip, or -1.
    int rowOf(const QUuid &id) const;

    void setContext(Context context) { m_context = std::move(context); }
    // Replaces the rows; rows of clips in both lists are reported changed.
    void setItems(const QList<ClipboardItemPtr> &items);
    // The selected clip's row draws as selected.
    void setSelectedID(const QUuid &id);
    // Every row may read differently (sections, highlights, the clock).
    void refreshAll();
    // One clip's row may read differently.
    void refresh(const QUuid &id);

    // The image source of a clip's thumbnail for QML.
    static QString thumbnailSource(const ClipboardItem &item);

Q_SIGNALS:
    void countChanged();

private:
    QList<ClipboardItemPtr> m_items;
    QUuid m_selectedID;
    Context m_context;
};
