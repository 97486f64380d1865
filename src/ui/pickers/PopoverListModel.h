#pragma once

#include "ui/clips/ClipListModel.h"
#include "PickerText.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

// The rows of the tray popover (at most nine), with what a row draws as roles.
class PopoverListModel : public ClipListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the popover's view model.")
public:
    enum Role {
        ClipIdRole = Qt::UserRole + 1,
        TitleRole,              // PopoverText::previewText
        MonospacedRole,         // code and colours in the monospaced font
        IsPinnedRole,
        KindRole,               // display kind ("text", "link", "image", "code", "file", "color")
        TileStyleRole,        // a ClipListModel::TileStyle
        TileColorRole,
        TileDetectorRole,
        TileThumbnailRole,
        SourceAppRole,          // the meta line: application (or empty),
        UsageRole,              // use count or age,
        ExtraRole,              // extra detail (or empty)
        ExtraColorRole,         // and its colour (a QBTint::Tint: text3, purple or green)
        ShortcutRole,           // "Ctrl+1" … "Ctrl+9"
        AccessibilityLabelRole,
        IsSelectedRole,
    };
    Q_ENUM(Role)

    explicit PopoverListModel(QObject *parent = nullptr);

    QVariant clipData(const ClipboardItem &item, int row, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The moment the times are counted to (the clock when unset).
    void setNow(const QDateTime &now) { m_now = now; }

protected:
    ItemDisplay::Tile tileOf(const ClipboardItem &item) const override;

private:
    QDateTime now() const;
    PopoverText::MetaLine metaLine(const ClipboardItem &item) const;
    QDateTime m_now;
};
