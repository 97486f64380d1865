#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The lines one column of the result panel lists: number, text and whether
// the other side lacks it.
class TransformLineModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the transform result.")
public:
    struct Line {
        int number = 0;        // 1-based
        QString text;
        bool marked = false;
        bool operator==(const Line &) const = default;
    };
    enum Role { NumberRole = Qt::UserRole + 1, TextRole, MarkedRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Line> &lines() const { return m_lines; }
    void setLines(const QList<Line> &lines);

private:
    QList<Line> m_lines;
};

// What the transform result panel shows of one run (the detail pane's
// record): the title, the signed change badge and the two columns with the
// lines one side has and the other lacks marked, and the texts of the
// buttons that depend on whether the result was applied.
class TransformResultModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the detail pane.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    Q_PROPERTY(bool badgeNegative READ badgeNegative NOTIFY changed)
    Q_PROPERTY(bool applied READ applied NOTIFY changed)
    Q_PROPERTY(QString afterTitle READ afterTitle NOTIFY changed)
    Q_PROPERTY(QString beforeCount READ beforeCount NOTIFY changed)
    Q_PROPERTY(QString afterCount READ afterCount NOTIFY changed)
    Q_PROPERTY(bool beforeMore READ beforeMore NOTIFY changed)
    Q_PROPERTY(bool afterMore READ afterMore NOTIFY changed)
    Q_PROPERTY(QString undoHelp READ undoHelp NOTIFY changed)
    Q_PROPERTY(TransformLineModel *beforeLines READ beforeLines CONSTANT)
    Q_PROPERTY(TransformLineModel *afterLines READ afterLines CONSTANT)
public:
    // Lines each column lists.
    static constexpr int shownLines = 8;
    // Characters of a line handed to the view (a column shows fewer).
    static constexpr int shownLineLength = 300;

    explicit TransformResultModel(QObject *parent = nullptr);

    // Shows a run (`transformId` is the transform's identifier), or nothing
    // for an empty identifier.
    void show(const QString &transformId, const QString &before, const QString &after, bool applied);
    void clear() { show({}, {}, {}, false); }

    bool shown() const { return !m_title.isEmpty(); }
    QString title() const { return m_title; }
    QString badge() const { return m_badge; }
    bool badgeNegative() const { return m_badge.startsWith(QChar(0x2212)); }
    bool applied() const { return m_applied; }
    QString afterTitle() const;
    QString beforeCount() const { return m_beforeCount; }
    QString afterCount() const { return m_afterCount; }
    bool beforeMore() const { return m_beforeMore; }
    bool afterMore() const { return m_afterMore; }
    QString undoHelp() const;
    TransformLineModel *beforeLines() const { return m_beforeLines; }
    TransformLineModel *afterLines() const { return m_afterLines; }

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    QString m_badge;
    bool m_applied = false;
    QString m_beforeCount;
    QString m_afterCount;
    bool m_beforeMore = false;
    bool m_afterMore = false;
    TransformLineModel *m_beforeLines;
    TransformLineModel *m_afterLines;
};
