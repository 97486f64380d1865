#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of a transform picker list: a suggestion chip, a Recent or group
// row, a search match, a submenu row or a codec row. Every list uses the
// fields it needs.
struct TransformRow {
    QString key;          // transform, group or codec identifier
    QString title;
    QString detail;       // group title, member count or live preview
    QString icon;         // system symbol name
    bool enabled = true;  // the transform applies to the clip
    bool highlighted = false;
    bool lead = false;    // the first suggestion chip
    bool newBadge = false;
    QString mark;         // "Current" or an Alt-digit hint
    bool markCurrent = false;
    QString help;
    // The title around the search text's first occurrence.
    QString titleBefore;
    QString titleMatch;
    QString titleAfter;
    // Codec rows: each direction's button.
    bool encodeEnabled = false;
    bool decodeEnabled = false;
    bool encodeSelected = false;
    bool decodeSelected = false;
    QString encodeHelp;
    QString decodeHelp;

    bool operator==(const TransformRow &) const = default;
};

class TransformRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the transform picker.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        TitleRole,
        DetailRole,
        IconRole,
        EnabledRole,
        HighlightedRole,
        LeadRole,
        NewBadgeRole,
        MarkRole,
        MarkCurrentRole,
        HelpRole,
        TitleBeforeRole,
        TitleMatchRole,
        TitleAfterRole,
        EncodeEnabledRole,
        DecodeEnabledRole,
        EncodeSelectedRole,
        DecodeSelectedRole,
        EncodeHelpRole,
        DecodeHelpRole,
    };

    explicit TransformRowModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<TransformRow> &rows() const { return m_rows; }
    // Replaces the rows: rows that changed in place are reported as changed,
    // a change of length resets the list.
    void setRows(const QList<TransformRow> &rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<TransformRow> m_rows;
};
