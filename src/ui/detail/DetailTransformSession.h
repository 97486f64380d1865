#pragma once

#include "analysis/TextTransform.h"
#include "ui/transforms/TransformPickerViewModel.h"
#include "ui/transforms/TransformResultModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The transforms the detail pane runs on its clip's text: the picker
// (started afresh each time it opens) and the record of the last run, with
// what the result panel shows of it. Running a transform writes nothing;
// Apply puts the result on the clipboard as a copy the capture records, Undo
// puts the text back (silently) when it was applied. The record is hidden
// while the clip is concealed. `changed` fires only when a value changed,
// after all of them can be read.
class DetailTransformSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the detail pane.")
    // The view reads the last run through `result`.
    Q_PROPERTY(TransformPickerViewModel *picker READ picker CONSTANT)
    Q_PROPERTY(TransformResultModel *result READ result CONSTANT)

public:
    // The last run: its transform's raw value and display name, the text
    // before and after, whether applied.
    struct Values {
        bool hasPreview = false;
        QString transformId;
        QString transformName;
        QString before;
        QString after;
        bool applied = false;
        bool operator==(const Values &) const = default;
    };
    // The clip's text as it is now (nothing without a clip or while it is
    // concealed), and how a text goes onto the clipboard unrecorded.
    using ClipText = std::function<std::optional<QString>()>;
    using SilentCopy = std::function<void(const QString &)>;

    DetailTransformSession(ClipText clipText, SilentCopy copySilently, QObject *parent = nullptr);

    // The picker over the clip's text, for a clip of this context.
    void start(const QString &contextLabel, bool isCode);
    // Forgets the record (another clip, or the clip concealed again).
    void clear();
    void setConcealed(bool concealed);

    // The picker's choice (a transform's raw value): asks for the picker to
    // close and records the clip's text before and after.
    Q_INVOKABLE bool choose(const QString &transformId);
    // The result panel: Undo, Copy result (silent) and Apply.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void copyResult();
    Q_INVOKABLE void apply();

    bool hasPreview() const { return m_v.hasPreview; }
    QString transformId() const { return m_v.transformId; }
    QString transformName() const { return m_v.transformName; }
    QString before() const { return m_v.before; }
    QString after() const { return m_v.after; }
    bool applied() const { return m_v.applied; }
    TransformPickerViewModel *picker() const { return m_picker; }
    TransformResultModel *result() const { return m_result; }

Q_SIGNALS:
    void changed();
    // The picker is done: a transform was chosen, or it was dismissed.
    void closeRequested();

private:
    struct Record {
        TextTransform transform;
        QString before;
        QString after;
        bool applied = false;
    };
    void setRecord(std::optional<Record> record);
    void update();

    ClipText m_clipText;
    SilentCopy m_copySilently;
    std::optional<Record> m_record;
    bool m_concealed = false;
    TransformPickerViewModel *m_picker;
    TransformResultModel *m_result;
    Values m_v;
};
