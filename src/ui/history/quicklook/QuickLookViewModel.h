#pragma once

#include "store/ClipboardItem.h"
#include "HistoryStates.h"
#include "ui/detail/DetailStates.h"

#include <QAbstractListModel>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MainWindowViewModel;

// The numbered lines of Quick Look's text: the text split at every newline
// character, each line coloured by QuickLookSyntax (when the clip is code)
// only when a row asks for it.
//
// The lines are selectable as one text: a selection runs from an anchor
// (line, column) to a focus and each row reads its own part of it.
class QuickLookLines : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Quick Look's lines.")
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
public:
    // SelectionStart/End: the row's selected columns (equal: none of it).
    enum Role { NumberRole = Qt::UserRole + 1, LineRole, StyledRole, SelectionStartRole, SelectionEndRole };

    explicit QuickLookLines(QObject *parent = nullptr);

    // Splits `text` into lines; `colour` says whether they are coloured.
    void setText(const QString &text, bool colour);
    bool colours() const { return m_colour; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The lines of a text, as Text::lineViews splits them.
    static QList<QStringView> split(const QString &text);

    // Selects from (anchorLine, anchorColumn) to (line, column), either way
    // round; lines and columns out of range are held to the text.
    Q_INVOKABLE void select(int anchorLine, int anchorColumn, int line, int column);
    Q_INVOKABLE void clearSelection();
    bool hasSelection() const { return m_selStart != m_selEnd; }
    // The selected text as it is in the clip, line breaks included.
    QString selectedText() const;
    // Puts the selected text on the clipboard (a copy like any other); false
    // when nothing is selected.
    Q_INVOKABLE bool copySelection();

Q_SIGNALS:
    void selectionChanged();

private:
    // Offset in the text of a (line, column), held to the text.
    qsizetype offsetOf(int line, int column) const;
    void setSelection(qsizetype start, qsizetype end);
    qsizetype m_selStart = 0, m_selEnd = 0;  // offsets into m_text
    QString m_text;
    QList<QStringView> m_lines;
    bool m_colour = false;
};

// Quick Look of one clip: what the overlay shows of it, worked out afresh
// whenever the clip or its fields change. A clip whose previews are masked
// and whose text is a real secret is shown in clear (`showsSecret`); the
// overlay never writes to the clip. Main thread.
class QuickLookViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history window's Quick Look.")
    // The clip shown (empty: none).
    Q_PROPERTY(QString clipId READ clipId WRITE setClipId NOTIFY changed)
    Q_PROPERTY(bool hasClip READ hasClip NOTIFY changed)
    // Display kind of the clip, for its type tile.
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(HistoryStates::QuickLookContent contentView READ contentView NOTIFY changed)
    Q_PROPERTY(bool showsSecret READ showsSecret NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY changed)
    Q_PROPERTY(QString metaText READ metaText NOTIFY changed)
    Q_PROPERTY(QString closeLabel READ closeLabel NOTIFY changed)
    // The text shown for text-like clips (the revealed secret in full).
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QuickLookLines *lines READ lines CONSTANT)
    // Width of the line numbers: 8 per digit of the line count, at least 22.
    Q_PROPERTY(int gutterWidth READ gutterWidth NOTIFY changed)
    // Image clips: the picture, decoded off the main thread by the previews'
    // image cache to fit the card; its source is empty until it is ready.
    Q_PROPERTY(DetailStates::PictureState imageState READ imageState NOTIFY changed)
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY changed)
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)
    Q_PROPERTY(QString filePath READ filePath NOTIFY changed)
    Q_PROPERTY(QString formattedSize READ formattedSize NOTIFY changed)
    // Colour clips: the colour text (empty when there is none) and its swatch.
    Q_PROPERTY(QString colorText READ colorText NOTIFY changed)
    Q_PROPERTY(QColor swatch READ swatch NOTIFY changed)

public:
    explicit QuickLookViewModel(MainWindowViewModel *history, QObject *parent = nullptr);

    QString clipId() const { return m_clipId; }
    void setClipId(const QString &clipId);
    // Reads the clip again (its fields may have changed).
    Q_INVOKABLE void refresh();

    bool hasClip() const { return m_clip != nullptr; }
    QString kind() const { return m_kind; }
    HistoryStates::QuickLookContent contentView() const;
    bool showsSecret() const { return m_showsSecret; }
    QString headerTitle() const { return m_headerTitle; }
    QString headerSubtitle() const { return m_headerSubtitle; }
    QString metaText() const { return m_metaText; }
    QString closeLabel() const { return m_showsSecret ? QStringLiteral("Close (hides secret)") : QStringLiteral("Close"); }
    QString text() const { return m_text; }
    QuickLookLines *lines() { return &m_lines; }
    const QuickLookLines *lines() const { return &m_lines; }
    int gutterWidth() const;
    DetailStates::PictureState imageState() const { return m_imageState; }
    QString imageSource() const;
    // The decoded picture (null until it is ready or when it does not load).
    QImage image() const;
    QString fileName() const;
    QString filePath() const;
    QString formattedSize() const { return m_clip ? m_clip->formattedSize() : QString(); }
    QString colorText() const { return m_colorText; }
    QColor swatch() const { return m_swatch; }

    // Whether a clip is a masked secret that Quick Look shows in clear.
    static bool showsSecret(const ClipboardItem &item);
    // The card's picture area: images are decoded no larger than this (at 2× for sharp screens).
    static constexpr QSize imageBox{1320, 760};

Q_SIGNALS:
    void changed();

private:
    void update();
    void pictureFinished(const QString &key);

    QPointer<MainWindowViewModel> m_history;
    QString m_clipId;
    ClipboardItemPtr m_clip;
    QString m_kind;
    bool m_showsSecret = false;
    QString m_headerTitle;
    QString m_headerSubtitle;
    QString m_metaText;
    QString m_text;
    QuickLookLines m_lines;
    QString m_imageKey;
    DetailStates::PictureState m_imageState = DetailStates::PictureState::NoPicture;
    QSize m_imageSize;  // as the image's header gives it
    QString m_colorText;
    QColor m_swatch;
};
