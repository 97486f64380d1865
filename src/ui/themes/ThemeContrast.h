#pragma once

#include "design/ThemeModel.h"
#include "design/QBTint.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How readable a pair of colours is, graded like the WCAG 2 levels.
namespace ThemeContrast {

struct Grade {
    QString badge;   // "AAA", "AA", "AA LARGE" or "FAIL"
    QString symbol;  // system symbol
    QBTint::Tint tone = QBTint::Tint::Red;  // green, yellow or red
};

// (lighter + 0.05) / (darker + 0.05) of the two relative luminances, 1 … 21.
double ratio(quint32 a, quint32 b);
// 7 and up AAA, 4.5 AA, 3 AA LARGE, else (and for NaN) FAIL.
Grade grade(double ratio);
// One decimal and ":1", e.g. "4.5:1".
QString ratioText(double ratio);

} // namespace ThemeContrast

// The three contrast rows of a theme on one side: text on window, accent on
// window, and the label colour on the accent.
class ThemeContrastListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the theme editor.")
public:
    enum Role { TitleRole = Qt::UserRole + 1, RatioRole, RatioTextRole, BadgeRole, SymbolRole, ToneRole };

    ThemeContrastListModel(const CustomTheme &theme, bool dark, QObject *parent = nullptr);

    void setTheme(const CustomTheme &theme);
    void setDark(bool dark);
    double ratioAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void refresh();

    CustomTheme m_theme;
    bool m_dark;
};
