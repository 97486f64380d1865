#pragma once

#include "analysis/TextTransform.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The transform picker's state and what its keys and rows do: the main list
// (recent transforms, then the five groups), the search over the 24
// transforms, the three cursors and which one is live, the open submenu and
// the direction chosen per codec. It never transforms anything: a pick is
// handed back, and only when the transform applies to the clip's text.
class TransformPicker
{
public:
    using Applicable = std::function<bool(TextTransform)>;

    struct MainItem {
        std::optional<TextTransform> recent;     // a Recent row
        std::optional<TransformGroup> group;     // else a group row
        bool operator==(const MainItem &) const = default;
    };

    // What a key did: whether it was taken, a transform picked, a close asked.
    struct KeyResult {
        bool consumed = false;
        std::optional<TextTransform> chosen;
        bool close = false;
        bool operator==(const KeyResult &) const = default;
    };

    TransformPicker(QList<TextTransform> suggestions, QList<TextTransform> recents, Applicable applicable);

    const QList<TextTransform> &suggestions() const { return m_suggestions; }
    const QList<TextTransform> &recents() const { return m_recents; }
    bool isApplicable(TextTransform t) const { return m_applicable(t); }

    // The search text; a change sets the search cursor back to the first match.
    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    bool isSearching() const { return isSearching(m_query); }
    QList<TextTransform> searchMatches() const { return searchMatches(m_query); }
    // A query counts once trimmed of spaces and tabs (line breaks stay).
    static bool isSearching(const QString &query);
    // Transforms whose title, else whose group's title, contains the trimmed
    // query ignoring case; in group order.
    static QList<TextTransform> searchMatches(const QString &query);

    QList<MainItem> mainItems() const;
    // The main index of a group's row.
    int mainIndexOf(TransformGroup group) const { return int(m_recents.size()) + int(group.value()); }

    std::optional<TransformGroup> openGroup() const { return m_openGroup; }
    bool inSubmenu() const { return m_inSubmenu; }
    int mainIndex() const { return m_mainIndex; }
    int subIndex() const { return m_subIndex; }
    int searchIndex() const { return m_searchIndex; }
    // Rows of a group's submenu: its members, or the three codecs.
    static int submenuRowCount(TransformGroup group);

    // The transform a codec's row stands for: the direction the user set, else
    // decode when it applies to the text, else encode.
    TextTransform direction(TransformCodec codec) const;
    // The same, with another test of applicability (one that does not wait).
    TextTransform direction(TransformCodec codec, const Applicable &applicable) const;
    bool hasDirection(TransformCodec codec) const { return m_decodeDirection.contains(codec); }

    // Row and key operations.
    void open(TransformGroup group, int index, bool focusSub);
    std::optional<TextTransform> choose(TextTransform t) const;
    void move(int delta);
    std::optional<TextTransform> activate();
    // Tab in the Encode / Decode submenu: switches the codec under the cursor
    // to its other direction when that applies.
    bool toggleDirection();
    // A click on a codec's Encode or Decode button: switches the codec to
    // that direction and selects its row; applies it when the button was
    // the chosen direction as drawn.
    std::optional<TextTransform> directionClicked(TransformCodec codec, bool decode, bool wasSelected);
    // A key as Qt gives it; the result says whether it was taken.
    KeyResult handleKey(int key, Qt::KeyboardModifiers modifiers);

    // Hover on rows.
    void hoverRecent(int index);
    void hoverGroup(TransformGroup group) { open(group, mainIndexOf(group), false); }
    void hoverSubmenuRow(int index);
    void hoverSearchRow(int index) { m_searchIndex = index; }
    void setSubmenuFocused(bool focused) { m_inSubmenu = focused; }
    void closeSubmenu() { m_openGroup.reset(); }

private:
    QList<TextTransform> m_suggestions;
    QList<TextTransform> m_recents;
    Applicable m_applicable;

    QString m_query;
    std::optional<TransformGroup> m_openGroup;
    bool m_inSubmenu = false;
    int m_mainIndex = 0;
    int m_subIndex = 0;
    int m_searchIndex = 0;
    QHash<TransformCodec, bool> m_decodeDirection;
};
