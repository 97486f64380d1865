#pragma once

#include "ui/clips/ClipListModel.h"

#include <QtQml/qqmlregistration.h>

// The merge panel: the ticked clips in the order of the filtered list, what
// merging them makes, and the panel's wording. One row per clip with its
// position, tile, title, meta line and preview text; the preview of a masked
// clip is its masked text, never its content. Filled by the history window
// while multi-selection is on. Main thread only.
class MergeSelectionModel : public ClipListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    // Clips that are images or files (they cannot be merged).
    Q_PROPERTY(int nonTextCount READ nonTextCount NOTIFY contentChanged)
    // At least two clips and none of them an image or a file.
    Q_PROPERTY(bool canMerge READ canMerge NOTIFY contentChanged)
    // "Merge 3 items", or "Select items to merge" with fewer than two.
    Q_PROPERTY(QString headline READ headline NOTIFY contentChanged)
    // "Merge 3 items" ("Merge 1 item"): the merge button.
    Q_PROPERTY(QString mergeTitle READ mergeTitle NOTIFY contentChanged)
    // "3 selected": the count pill.
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY contentChanged)
    // The warning about images and files; empty without any.
    Q_PROPERTY(QString warning READ warning NOTIFY contentChanged)
    // "2 lines · 9 characters": of the merged text (images and files left out).
    Q_PROPERTY(QString resultCounts READ resultCounts NOTIFY contentChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY contentChanged)
    Q_PROPERTY(int characterCount READ characterCount NOTIFY contentChanged)

public:
    enum Role {
        ClipIdRole = Qt::UserRole + 1,
        PositionRole,       // 1-based
        TitleRole,          // ItemDisplay::title, masked text for masked clips
        MetaRole,           // "Text · Mail · Today 14:05"
        KindRole,           // display kind
        PreviewTextRole,    // the clip's merge text, at most its first 6 lines
        IsNonTextRole,
        TileStyleRole,
        TileColorRole,
        TileDetectorRole,
        TileThumbnailRole,
        IsSelectedRole,     // unused here; the shared roles need one
    };
    Q_ENUM(Role)

    // Lines a preview row shows at most.
    static constexpr int previewLines = 6;

    explicit MergeSelectionModel(QObject *parent = nullptr);

    QVariant clipData(const ClipboardItem &item, int row, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The ticked clips, in list order.
    void setClips(const QList<ClipboardItemPtr> &clips);

    int nonTextCount() const { return m_nonTextCount; }
    bool canMerge() const { return count() >= 2 && m_nonTextCount == 0; }
    QString headline() const;
    QString mergeTitle() const;
    QString selectedText() const;
    QString warning() const;
    QString resultCounts() const;
    int lineCount() const { return m_lineCount; }
    int characterCount() const { return m_characterCount; }

    // The merged text of these clips: the merge texts of all but images and
    // files, one line feed between neighbours.
    static QString mergedText(const QList<ClipboardItemPtr> &clips);
    // The text a preview row shows for a clip.
    static QString previewText(const ClipboardItem &item);
    // "Text · Mail · Today 14:05".
    static QString metaLine(const ClipboardItem &item);

Q_SIGNALS:
    void contentChanged();

private:
    int m_nonTextCount = 0;
    int m_lineCount = 1;
    int m_characterCount = 0;
};
