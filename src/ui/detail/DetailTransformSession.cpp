#include "DetailTransformSession.h"

#include "platform/Pasteboard.h"
#include "analysis/RecentTransforms.h"
#include "analysis/TextTransformer.h"

DetailTransformSession::DetailTransformSession(ClipText clipText, SilentCopy copySilently, QObject *parent)
    : QObject(parent),
      m_clipText(std::move(clipText)),
      m_copySilently(std::move(copySilently)),
      m_picker(new TransformPickerViewModel({}, {}, {}, {}, this)),
      m_result(new TransformResultModel(this))
{
    connect(m_picker, &TransformPickerViewModel::chosen, this, &DetailTransformSession::choose);
    connect(m_picker, &TransformPickerViewModel::closeRequested, this, &DetailTransformSession::closeRequested);
}

void DetailTransformSession::start(const QString &contextLabel, bool isCode)
{
    // Each showing starts from the clip's text as it is now.
    const std::optional<QString> text = m_clipText();
    if (!text)
        return;
    m_picker->reset(*text, contextLabel, TextTransformer::suggestions(*text, isCode), RecentTransforms::all());
}

void DetailTransformSession::clear() { setRecord(std::nullopt); }

void DetailTransformSession::setConcealed(bool concealed)
{
    m_concealed = concealed;
    update();
}

bool DetailTransformSession::choose(const QString &transformId)
{
    Q_EMIT closeRequested();
    const auto transform = TextTransform::fromRawValue(transformId);
    if (!transform || m_concealed)
        return false;
    const std::optional<QString> text = m_clipText();
    if (!text)
        return false;
    RecentTransforms::record(*transform);
    setRecord(Record{*transform, *text, TextTransformer::apply(*transform, *text), false});
    return true;
}

void DetailTransformSession::undo()
{
    if (!m_record)
        return;
    if (m_record->applied)
        m_copySilently(m_record->before);
    setRecord(std::nullopt);
}

void DetailTransformSession::copyResult()
{
    if (m_record)
        m_copySilently(m_record->after);
}

void DetailTransformSession::apply()
{
    if (!m_record || m_record->applied || m_concealed)
        return;
    if (const std::optional<QString> text = m_clipText()) {
        // A copy like any other: the capture stores the result as a new clip.
        Pasteboard::general().write(
            {{PasteboardType::string, TextTransformer::apply(m_record->transform, *text).toUtf8()}});
    }
    Record applied = *m_record;
    applied.applied = true;
    setRecord(applied);
}

void DetailTransformSession::setRecord(std::optional<Record> record)
{
    if (!record && !m_record)
        return;
    m_record = std::move(record);
    update();
}

void DetailTransformSession::update()
{
    Values v;
    if (m_record && !m_concealed) {
        v = {true, m_record->transform.rawValue(), m_record->transform.displayName(), m_record->before,
             m_record->after, m_record->applied};
    }
    if (v == m_v)
        return;
    m_v = v;
    m_result->show(v.transformId, v.before, v.after, v.applied);
    Q_EMIT changed();
}
