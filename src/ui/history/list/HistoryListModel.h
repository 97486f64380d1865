#pragma once

#include "ui/clips/ClipListModel.h"
#include "history/HistoryTypes.h"
#include "platform/base/Text.h"

#include <QtQml/qqmlregistration.h>

#include <functional>

// The clips the history list shows, one row each, with what a row draws as
// roles (texts from ItemDisplay, kinds and tiles from the per-clip caches).
// Row values are worked out when a view asks for them, so only the rows on
// screen cost anything. Filled by MainWindowViewModel. Main thread only.
class HistoryListModel : public ClipListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history view model.")
public:
    enum Role {
        ClipIdRole = Qt::UserRole + 1,
        TypeRole,             // stored type name ("plainText", …)
        KindRole,             // display kind ("text", "link", "image", "code", "file", "color")
        MonospacedRole,       // code and colours in the monospaced font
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
        TileStyleRole,        // a ClipListModel::TileStyle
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

    QVariant clipData(const ClipboardItem &item, int row, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setContext(Context context) { m_context = std::move(context); }

private:
    Context m_context;
};
