#pragma once

#include "ThemeChipListModel.h"
#include "ThemeColors.h"
#include "ThemeEditorViewModel.h"
#include "design/ThemeFile.h"

#include <QAbstractListModel>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

// The lines of a theme file around the place an import error points at.
class ThemeSnippetListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ThemeSheet.")
public:
    enum Role { TextRole = Qt::UserRole + 1, MarkedRole };

    explicit ThemeSnippetListModel(const ThemeImportError &error, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QStringList m_lines;
    std::optional<int> m_highlight;
};

// The theme sheet the settings window shows: the editor of a theme, or the
// outcome of an import. The value never changes; another sheet is another
// object.
class ThemeSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ThemeSettingsModel.")
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QString sheetId READ sheetId CONSTANT)

    // The editor, for an editor sheet.
    Q_PROPERTY(ThemeEditorViewModel *editor READ editor CONSTANT)

    // Import succeeded.
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    // The subtitle in its two parts: the file's name, and the rest
    // (" · Classic base · 16 of 17 colors"), which stays whole.
    Q_PROPERTY(QString subtitleFile READ subtitleFile CONSTANT)
    Q_PROPERTY(QString subtitleDetails READ subtitleDetails CONSTANT)
    Q_PROPERTY(QString colorSentence READ colorSentence CONSTANT)
    Q_PROPERTY(QString keepSentence READ keepSentence CONSTANT)
    Q_PROPERTY(ThemeColors *colors READ colors CONSTANT)
    Q_PROPERTY(ThemeChipListModel *chips READ chips CONSTANT)

    // Import failed.
    Q_PROPERTY(QString message READ message CONSTANT)
    // "file · line N", or empty when the sheet shows no lines of the file.
    Q_PROPERTY(QString fileCaption READ fileCaption CONSTANT)
    Q_PROPERTY(ThemeSnippetListModel *snippet READ snippet CONSTANT)

public:
    struct Editor {
        CustomTheme theme;
        bool isNew = false;
        std::optional<QString> sourceName;  // the theme a new draft was made from
    };
    struct Imported {
        ThemeImportResult result;
        QString previousName;  // of the app theme when the import started
    };
    using Value = std::variant<Editor, Imported, ThemeImportError>;
    // Which of the three the sheet is.
    enum class Kind { Editor, Imported, ImportError };
    Q_ENUM(Kind)

    explicit ThemeSheet(Value value, QObject *parent = nullptr);

    const Value &value() const { return m_value; }
    Kind kind() const;
    QString sheetId() const { return idOf(m_value); }
    // "editor-" + theme id, "imported-" + theme id, "error-" + file + "-" + message.
    static QString idOf(const Value &value);

    ThemeEditorViewModel *editor() const { return m_editor; }
    // Made by the sheet's owner, who carries out Save and Cancel.
    void setEditor(ThemeEditorViewModel *editor) { m_editor = editor; }

    QString title() const;
    QString subtitle() const;
    QString subtitleFile() const;
    QString subtitleDetails() const;
    QString colorSentence() const;
    QString keepSentence() const;
    ThemeColors *colors() const { return m_colors; }
    ThemeChipListModel *chips() const { return m_chips; }

    QString message() const;
    QString fileCaption() const;
    ThemeSnippetListModel *snippet() const { return m_snippet; }

    // The texts of the success sheet.
    static QString importSubtitle(const ThemeImportResult &result);
    static QString importDetails(const ThemeImportResult &result);
    static QString importColorSentence(const ThemeImportResult &result);
    static QString importKeepSentence(const QString &previousName);

private:
    Value m_value;
    ThemeColors *m_colors = nullptr;
    ThemeChipListModel *m_chips = nullptr;
    ThemeSnippetListModel *m_snippet = nullptr;
    ThemeEditorViewModel *m_editor = nullptr;
};
