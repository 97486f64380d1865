#pragma once

#include "store/ClipboardItem.h"
#include "LiveTextModels.h"
#include "analysis/OCRService.h"
#include "analysis/RecognisedData.h"
#include "ui/clips/ClipSource.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The Live Text overlay of one picture: the text and codes recognised in it,
// laid over the picture where they were found, a selection of words the user
// drags out and copies, and the codes' actions.
//
// The picture is the image clip `clipId` of `clips`, the clips of the window
// that shows it (or one handed in by setImage()). Each new picture cancels the analysis of the previous one and
// clears its boxes; the same picture again starts nothing. Analysis runs on a
// worker thread, only while `active`, and ends with the model. Main thread only.
class LiveTextViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(ClipSource *clips READ clips WRITE setClips NOTIFY inputChanged)
    Q_PROPERTY(QString clipId READ clipId WRITE setClipId NOTIFY inputChanged)
    // The view is on screen: analysis waits for it.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY inputChanged)

    Q_PROPERTY(bool analyzing READ analyzing NOTIFY changed)
    // An analysis has arrived for the picture shown (it may have found nothing).
    Q_PROPERTY(bool hasAnalysis READ hasAnalysis NOTIFY changed)
    Q_PROPERTY(LiveTextWordModel *words READ words CONSTANT)
    Q_PROPERTY(LiveTextBoxModel *lines READ lines CONSTANT)
    Q_PROPERTY(LiveTextBoxModel *codes READ codes CONSTANT)
    // Web addresses, e-mail addresses and phone numbers in the text, each
    // over the words it spans.
    Q_PROPERTY(LiveTextBoxModel *detected READ detected CONSTANT)
    // All the words recognised, a line break between lines (as a copy of
    // them all reads): what a screen reader reads of the picture.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)

public:
    explicit LiveTextViewModel(QObject *parent = nullptr);
    ~LiveTextViewModel() override;

    ClipSource *clips() const { return m_clips; }
    void setClips(ClipSource *clips);
    QString clipId() const { return m_clipId; }
    void setClipId(const QString &clipId);
    bool active() const { return m_active; }
    void setActive(bool active);

    // A picture from its encoded bytes; `key` names it (the same key again
    // starts nothing). Empty bytes show no picture and analyse nothing.
    void setImage(const QByteArray &encoded, const QString &key);
    // An analysis that arrived (also used to show a prepared one).
    void applyOutcome(const OCROutcome &outcome);
    // Analyses started so far.
    int analysesStarted() const { return m_started; }

    bool analyzing() const { return m_analysis.has_value(); }
    bool hasAnalysis() const { return m_hasAnalysis; }
    LiveTextWordModel *words() { return &m_words; }
    LiveTextBoxModel *lines() { return &m_lines; }
    LiveTextBoxModel *codes() { return &m_codes; }
    LiveTextBoxModel *detected() { return &m_detected; }
    bool hasSelection() const { return m_words.selectionFirst() <= m_words.selectionLast(); }
    QString selectedText() const;
    QString text() const;

    // The word under a point of the picture (0…1, from the top left), or -1.
    // With `nearest`, a point beside the words gives the closest word instead:
    // of its line when it lies in one, else of the whole picture.
    Q_INVOKABLE int wordAt(double x, double y, bool nearest = false) const;
    // The code under a point, or -1.
    Q_INVOKABLE int codeAt(double x, double y) const;
    // Selects the words between two word indices, in reading order.
    Q_INVOKABLE void select(int anchor, int cursor);
    // Selects the line of a word; -1: of the selection's first word.
    Q_INVOKABLE void selectLine(int wordIndex);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    // Puts the selected text on the clipboard (a copy like any other); false
    // when nothing is selected.
    Q_INVOKABLE bool copySelection();
    Q_INVOKABLE void copyCode(int row);
    // Opens a code's payload when it is an http, https or mailto address.
    Q_INVOKABLE bool openCode(int row);
    // A double-click on a word selects it; a press on the same word within
    // the double-click interval after it (a third click) selects its line:
    // true when it did.
    Q_INVOKABLE void doubleClickWord(int wordIndex);
    Q_INVOKABLE bool tripleClickWord(int wordIndex);
    // The detected datum under a point, or -1.
    Q_INVOKABLE int detectedAt(double x, double y) const;
    // Opens a detected web address, or writes to a detected e-mail address,
    // with the desktop's handler; false for a phone number.
    Q_INVOKABLE bool openDetected(int row);
    // Puts a detected datum's text on the clipboard.
    Q_INVOKABLE void copyDetected(int row);
    // What a detected datum is (LiveTextBoxModel::Kind), and whether it can be opened.
    Q_INVOKABLE int detectedKind(int row) const;
    Q_INVOKABLE bool detectedOpenable(int row) const;

Q_SIGNALS:
    void inputChanged();
    void changed();
    void selectionChanged();

private:
    void lookUpImage();
    void startAnalysis();
    void stopAnalysis();
    void clearAnalysis();
    // The words from `first` to `last`, a line break between lines.
    QString wordsText(int first, int last) const;

    QPointer<ClipSource> m_clips;
    QMetaObject::Connection m_clipsChanged;
    QString m_clipId;
    bool m_active = false;

    QString m_imageKey;
    QByteArray m_image;
    bool m_analysisWanted = false;  // the picture shown still needs its analysis
    std::optional<OCRService::Cancellation> m_analysis;
    bool m_hasAnalysis = false;
    int m_started = 0;

    LiveTextWordModel m_words;
    LiveTextBoxModel m_lines;
    LiveTextBoxModel m_codes;
    LiveTextBoxModel m_detected;
    QList<RecognisedData::Found> m_found;  // what m_detected shows
    int m_doubleClickedWord = -1;
    QElapsedTimer m_sinceDoubleClick;
};
