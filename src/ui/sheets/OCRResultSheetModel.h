#pragma once

#include "ui/clips/ClipSource.h"
#include "store/ClipboardItem.h"
#include "OCRListModels.h"
#include "analysis/OCRService.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The image-text sheet of one image clip: what recognition found in it (the
// text or a code's payload, confidence, colours, links, code language and
// the lines one by one), the text the user edits, and the sheet's actions.
//
// start() is the sheet coming on screen: a result the capture stored on the
// clip is shown at once; otherwise recognition runs on a worker thread. The
// sheet changes nothing stored: Copy and Save hand the edited text to the
// host through `copyRequested` and `saveRequested`, then ask to be closed.
// Closing (or destroying the model) cancels a recognition under way.
// Main thread only.
class OCRResultSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The clips of the window and the clip, for QML hosts.
    Q_PROPERTY(ClipSource *clips READ clips WRITE setClips NOTIFY inputChanged)
    Q_PROPERTY(QString clipId READ clipId WRITE setClipId NOTIFY inputChanged)

    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(ContentType contentType READ contentType NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString calloutSymbol READ calloutSymbol NOTIFY changed)
    Q_PROPERTY(QString calloutText READ calloutText NOTIFY changed)

    Q_PROPERTY(QString extractedText READ extractedText WRITE setExtractedText NOTIFY extractedTextChanged)
    Q_PROPERTY(int characterCount READ characterCount NOTIFY extractedTextChanged)
    Q_PROPERTY(QString characterCountText READ characterCountText NOTIFY extractedTextChanged)
    // Copy and Save: the text is not empty (blanks count).
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY extractedTextChanged)

    Q_PROPERTY(double confidence READ confidence NOTIFY changed)
    Q_PROPERTY(QString confidenceText READ confidenceText NOTIFY changed)
    Q_PROPERTY(ConfidenceLevel confidenceLevel READ confidenceLevel NOTIFY changed)
    Q_PROPERTY(QStringList detectedColors READ detectedColors NOTIFY changed)
    Q_PROPERTY(OCRLinkListModel *links READ links CONSTANT)
    // The display name of a known code language, else "".
    Q_PROPERTY(QString codeLanguage READ codeLanguage NOTIFY changed)
    Q_PROPERTY(OCRLineListModel *lines READ lines CONSTANT)
    Q_PROPERTY(bool showLineByLine READ showLineByLine WRITE setShowLineByLine NOTIFY showLineByLineChanged)

public:
    enum State { Processing, Error, Result };
    Q_ENUM(State)
    enum ContentType { OcrText, QrCode, Barcode };
    Q_ENUM(ContentType)
    // High over 0.9, Medium over 0.7, else Low.
    enum ConfidenceLevel { High, Medium, Low };
    Q_ENUM(ConfidenceLevel)

    explicit OCRResultSheetModel(QObject *parent = nullptr);
    ~OCRResultSheetModel() override;

    // The clip to read; C++ hosts and tests hand it in directly.
    void setItem(const ClipboardItemPtr &item);
    // A recognition's answer (also used to show a prepared one).
    void applyOutcome(const OCROutcome &outcome);

    ClipSource *clips() const { return m_clips; }
    void setClips(ClipSource *clips);
    QString clipId() const { return m_clipId; }
    void setClipId(const QString &clipId);

    State state() const;
    bool isProcessing() const { return m_isProcessing; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    ContentType contentType() const;
    QString symbol() const;
    QString title() const;
    QString subtitle() const;
    QString calloutSymbol() const;
    QString calloutText() const;
    QString extractedText() const { return m_extractedText; }
    void setExtractedText(const QString &text);
    int characterCount() const;
    QString characterCountText() const;
    bool canSubmit() const { return !m_extractedText.isEmpty(); }
    double confidence() const { return m_confidence; }
    QString confidenceText() const;
    ConfidenceLevel confidenceLevel() const;
    QStringList detectedColors() const { return m_detectedColors; }
    OCRLinkListModel *links() { return &m_links; }
    QString codeLanguage() const;
    OCRLineListModel *lines() { return &m_lines; }
    bool showLineByLine() const { return m_showLineByLine; }
    void setShowLineByLine(bool show);

    // The sheet comes on screen: the stored result, or a recognition.
    Q_INVOKABLE void start();
    // The error state's Retry: recognises again.
    Q_INVOKABLE void retry();
    // Copy and Save as new item: hand the edited text on, then close.
    Q_INVOKABLE void copy();
    Q_INVOKABLE void saveAsNewItem();
    // Cancel, Escape and the header's close: close without a word.
    Q_INVOKABLE void cancel();
    // A link row: opens http, https and mailto addresses only; false otherwise.
    Q_INVOKABLE bool openLink(int row);
    // A colour chip: its code replaces the clipboard (a copy like any other).
    Q_INVOKABLE void copyColor(const QString &hex);

Q_SIGNALS:
    void inputChanged();
    void changed();
    void extractedTextChanged();
    void showLineByLineChanged();
    // The text editor takes the focus (the result state was entered).
    void focusTextRequested();
    void copyRequested(const QString &text);
    void saveRequested(const QString &text);
    void closeRequested();

private:
    ClipboardItemPtr currentItem() const;
    void recognize();
    void stopRecognition();

    QPointer<ClipSource> m_clips;
    QString m_clipId;
    ClipboardItemPtr m_item;

    QString m_extractedText;
    OCRResult::ContentType m_contentType = OCRResult::ContentType::ocrText;
    QString m_barcodeName;
    float m_confidence = 0;
    QStringList m_detectedColors;
    OCRLinkListModel m_links;
    std::optional<QString> m_detectedCodeLanguage;
    OCRLineListModel m_lines;
    bool m_isProcessing = true;
    std::optional<QString> m_errorMessage;
    bool m_showLineByLine = false;

    std::optional<OCRService::Cancellation> m_recognition;
};
