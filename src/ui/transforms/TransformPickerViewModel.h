#pragma once

#include "TransformPicker.h"
#include "TransformPreviews.h"
#include "TransformRowModel.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The preview box under a highlighted transform: its header, count line and
// the start of the result ("Not available for this clip" when the transform
// does not apply; empty while a long text's result is still being made).
class TransformPreviewBoxModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the transform picker.")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString counts READ counts NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool applicable READ applicable NOTIFY changed)
    Q_PROPERTY(bool pending READ pending NOTIFY changed)
public:
    struct Values {
        bool shown = false;
        QString title;
        QString counts;
        QString text;
        bool applicable = false;
        bool pending = false;
        bool operator==(const Values &) const = default;
    };
    using QObject::QObject;

    bool shown() const { return m_v.shown; }
    QString title() const { return m_v.title; }
    QString counts() const { return m_v.counts; }
    QString text() const { return m_v.text; }
    bool applicable() const { return m_v.applicable; }
    bool pending() const { return m_v.pending; }
    void set(const Values &values);

Q_SIGNALS:
    void changed();

private:
    Values m_v;
};

// The transform picker over one clip's text (the detail pane starts it afresh
// each time it opens the picker): the browse sections, the search results, the
// open submenu and the preview box as lists and values for the view, and the
// picker's keys. A pick is reported through `chosen` only when the transform
// applies; Escape outside a search asks to be closed through `closeRequested`.
class TransformPickerViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the detail pane.")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(QString contextLabel READ contextLabel NOTIFY changed)
    Q_PROPERTY(TransformRowModel *suggestions READ suggestions CONSTANT)
    Q_PROPERTY(TransformRowModel *recents READ recents CONSTANT)
    Q_PROPERTY(TransformRowModel *groups READ groups CONSTANT)
    Q_PROPERTY(TransformRowModel *matches READ matches CONSTANT)
    Q_PROPERTY(TransformRowModel *submenuRows READ submenuRows CONSTANT)
    Q_PROPERTY(TransformRowModel *codecs READ codecs CONSTANT)
    Q_PROPERTY(TransformPreviewBoxModel *preview READ preview CONSTANT)
    Q_PROPERTY(int transformCount READ transformCount CONSTANT)
    // "3 of 24", and the line shown when nothing matches ("" otherwise).
    Q_PROPERTY(QString matchesTrailing READ matchesTrailing NOTIFY changed)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    // The submenu beside the main panel.
    Q_PROPERTY(Submenu submenuKind READ submenuKind NOTIFY changed)
    Q_PROPERTY(bool changeCaseList READ changeCaseList NOTIFY changed)
    Q_PROPERTY(QString submenuTitle READ submenuTitle NOTIFY changed)
    Q_PROPERTY(QString submenuTrailing READ submenuTrailing NOTIFY changed)
    Q_PROPERTY(bool inSubmenu READ inSubmenu NOTIFY changed)
    // "Decode is off — this clip isn’t valid Base64", or "".
    Q_PROPERTY(QString decodeNote READ decodeNote NOTIFY changed)
    // The main panel's key hints.
    Q_PROPERTY(QStringList footerKeys READ footerKeys NOTIFY changed)
    Q_PROPERTY(QStringList footerLabels READ footerLabels NOTIFY changed)
public:
    // The submenu beside the main panel.
    enum class Submenu {
        NoSubmenu,     // none shown
        ListSubmenu,   // the open group's transforms
        CodecSubmenu,  // the encode and decode pairs
    };
    Q_ENUM(Submenu)

    TransformPickerViewModel(const QString &text, const QString &contextLabel, const QList<TextTransform> &suggestions,
                             const QList<TextTransform> &recents, QObject *parent = nullptr);

    // Starts afresh over another text, as a new picker would.
    void reset(const QString &text, const QString &contextLabel, const QList<TextTransform> &suggestions,
               const QList<TextTransform> &recents);

    const TransformPicker &picker() const { return m_picker; }
    TransformPreviews *previews() const { return m_previews; }

    QString query() const { return m_picker.query(); }
    void setQuery(const QString &query);
    bool searching() const { return m_picker.isSearching(); }
    QString contextLabel() const { return m_contextLabel; }
    TransformRowModel *suggestions() const { return m_suggestions; }
    TransformRowModel *recents() const { return m_recents; }
    TransformRowModel *groups() const { return m_groups; }
    TransformRowModel *matches() const { return m_matches; }
    TransformRowModel *submenuRows() const { return m_submenuRows; }
    TransformRowModel *codecs() const { return m_codecs; }
    TransformPreviewBoxModel *preview() const { return m_preview; }
    int transformCount() const { return int(TextTransform::allCases().size()); }
    QString matchesTrailing() const;
    QString noMatchText() const;
    Submenu submenuKind() const;
    bool changeCaseList() const
    {
        return submenuKind() == Submenu::ListSubmenu && m_picker.openGroup() == TransformGroup::changeCase;
    }
    QString submenuTitle() const;
    QString submenuTrailing() const;
    bool inSubmenu() const { return m_picker.inSubmenu(); }
    QString decodeNote() const;
    QStringList footerKeys() const;
    QStringList footerLabels() const;

    // Keys: true when taken. Modifiers are Qt's.
    Q_INVOKABLE bool handleKey(int key, int modifiers = 0);
    // Clicks and hovers of the rows.
    Q_INVOKABLE void choose(const QString &transformId);
    Q_INVOKABLE void clickGroup(int groupIndex);
    Q_INVOKABLE void hoverGroup(int groupIndex);
    Q_INVOKABLE void hoverRecent(int index);
    Q_INVOKABLE void hoverSearchRow(int index);
    Q_INVOKABLE void hoverSubmenuRow(int index);
    Q_INVOKABLE void clickDirection(int codecIndex, bool decode);
    Q_INVOKABLE void clearQuery() { setQuery(QString()); }

    // The live preview of a Change case row: the start of the text's first
    // line that is not blank (at most 80 characters), transformed.
    QString rowPreview(TextTransform t);

Q_SIGNALS:
    void queryChanged();
    void changed();
    void chosen(const QString &transformId);
    void closeRequested();

private:
    void report(std::optional<TextTransform> t);
    void refresh();
    bool shownApplicable(TextTransform t) const;
    TextTransform shownDirection(TransformCodec codec) const;
    TransformPreviewBoxModel::Values previewOf(TextTransform t, bool countLines);
    QList<TransformRow> matchRows() const;
    QList<TransformRow> submenuRowsOf(TransformGroup group);
    QList<TransformRow> codecRows() const;
    bool isCurrent(TextTransform t);

    TransformPreviews *m_previews = nullptr;
    TransformPicker m_picker;
    QString m_contextLabel;
    TransformRowModel *m_suggestions;
    TransformRowModel *m_recents;
    TransformRowModel *m_groups;
    TransformRowModel *m_matches;
    TransformRowModel *m_submenuRows;
    TransformRowModel *m_codecs;
    TransformPreviewBoxModel *m_preview;
    std::optional<QString> m_previewSource;
    QHash<int, bool> m_current;
};
