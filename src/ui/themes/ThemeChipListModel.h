#pragma once

#include "platform/base/SymbolName.h"
#include "design/ThemeModel.h"

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

// The content-type chips of one theme, in the theme's own colours: each
// row gives its symbol, title and foreground and fill for both sides.
class ThemeChipListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the theme sheets.")
public:
    enum Role { SymbolRole = Qt::UserRole + 1, TitleRole, FgLightRole, FgDarkRole, BgLightRole, BgDarkRole };
    // Import: Accent (readable on the window), Link, Code, Image, Color, File.
    // Editor: Text, Link, Code, Image, Color, File.
    enum class Set { import, editor };

    ThemeChipListModel(Set set, const CustomTheme &theme, QObject *parent = nullptr);

    void setTheme(const CustomTheme &theme);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Chip {
        ThemeToken token;
        SymbolName symbol;
        const char *title;
    };
    QList<Chip> m_chips;
    Set m_set;
    CustomTheme m_theme;
};
