#pragma once

#include "ThemeChipListModel.h"
#include "ThemeColorPopoverModel.h"
#include "ThemeColors.h"
#include "ThemeContrast.h"
#include "design/ThemeModel.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The rows of the editor's colour table: a header per slot group, then one
// row per slot with its light and dark colour.
class ThemeTokenTableModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the theme editor.")
public:
    enum Role {
        HeaderRole = Qt::UserRole + 1,
        TitleRole,
        TokenRole,
        LightRole,
        DarkRole,
        LightHexRole,
        DarkHexRole,
        OpenRole,          // a popover is open on one of the row's cells
        LightSelectedRole,
        DarkSelectedRole,
    };

    explicit ThemeTokenTableModel(QObject *parent = nullptr);

    void setTheme(const CustomTheme &theme);
    void setEditing(std::optional<std::pair<ThemeToken, bool>> editing);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        bool header;
        QString title;
        std::optional<ThemeToken> token;
    };
    QList<Row> m_rows;
    CustomTheme m_theme;
    std::optional<std::pair<ThemeToken, bool>> m_editing;
};

// The theme editor: a private draft of one theme, its name, base and the
// two colours of each slot, with a live preview, the content-type chips and
// the contrast grades in the draft's colours. Nothing is stored here: Save
// hands the finished theme over.
class ThemeEditorViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the theme sheet.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY draftChanged)
    Q_PROPERTY(QString base READ base WRITE setBase NOTIFY draftChanged)
    Q_PROPERTY(QString resetHelp READ resetHelp NOTIFY draftChanged)
    Q_PROPERTY(bool previewDark READ previewDark WRITE setPreviewDark NOTIFY previewDarkChanged)
    Q_PROPERTY(ThemeTokenTableModel *tokens READ tokens CONSTANT)
    Q_PROPERTY(ThemeColors *preview READ preview CONSTANT)
    Q_PROPERTY(ThemeChipListModel *chips READ chips CONSTANT)
    Q_PROPERTY(ThemeContrastListModel *contrast READ contrast CONSTANT)
    // The open colour popover; null for none.
    Q_PROPERTY(ThemeColorPopoverModel *popover READ popover NOTIFY editingChanged)
    Q_PROPERTY(QString editingToken READ editingToken NOTIFY editingChanged)
    Q_PROPERTY(bool editingDark READ editingDark NOTIFY editingChanged)
public:
    using SaveHandler = std::function<void(const CustomTheme &)>;

    ThemeEditorViewModel(const CustomTheme &original, bool isNew, const std::optional<QString> &sourceName,
                         SaveHandler onSave, std::function<void()> onCancel, QObject *parent = nullptr);

    static constexpr int width = 780;
    static constexpr int height = 680;

    QString title() const;
    QString subtitle() const;
    const CustomTheme &draft() const { return m_draft; }
    QString name() const { return m_draft.name; }
    void setName(const QString &name);
    QString base() const { return m_draft.base.rawValue(); }
    void setBase(const QString &base);
    QString resetHelp() const;
    bool previewDark() const { return m_previewDark; }
    void setPreviewDark(bool dark);
    ThemeTokenTableModel *tokens() const { return m_tokens; }
    ThemeColors *preview() const { return m_preview; }
    ThemeChipListModel *chips() const { return m_chips; }
    ThemeContrastListModel *contrast() const { return m_contrast; }
    ThemeColorPopoverModel *popover() const { return m_popover; }
    QString editingToken() const { return m_editing ? m_editing->first.id() : QString(); }
    bool editingDark() const { return m_editing && m_editing->second; }

    quint32 value(ThemeToken token, bool dark) const;
    void setValue(ThemeToken token, bool dark, quint32 value);
    // The draft's colours of that side offered in the popover: accent, the
    // five content types but text, secondary and primary text; each once.
    QList<quint32> suggestionColors(bool dark) const;

    // A click on a colour cell: opens its popover, or closes it when open.
    Q_INVOKABLE void toggleCell(const QString &token, bool dark);
    Q_INVOKABLE void closePopover();
    // The open popover takes a colour picked from the screen.
    Q_INVOKABLE void sampleScreen();
    // Every colour back to the base family's defaults; name and base stay.
    Q_INVOKABLE void resetToBase();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void save();
    // The draft as Save hands it over: the name trimmed ("Untitled" when
    // nothing is left) and made unique among the other themes.
    CustomTheme finishedTheme() const;

Q_SIGNALS:
    void draftChanged();
    void previewDarkChanged();
    void editingChanged();

private:
    void draftEdited();

    CustomTheme m_draft;
    bool m_isNew;
    QString m_sourceName;
    SaveHandler m_onSave;
    std::function<void()> m_onCancel;
    bool m_previewDark = false;
    std::optional<std::pair<ThemeToken, bool>> m_editing;
    ThemeTokenTableModel *m_tokens;
    ThemeColors *m_preview;
    ThemeChipListModel *m_chips;
    ThemeContrastListModel *m_contrast;
    QPointer<ThemeColorPopoverModel> m_popover;
};
