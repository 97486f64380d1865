#include "ShortcutRecording.h"

#include "platform/base/NotificationCenter.h"

#include <QSet>

namespace {
QSet<const void *> &recorders()
{
    static QSet<const void *> set;
    return set;
}
} // namespace

void ShortcutRecording::begin(const void *recorder)
{
    if (recorders().contains(recorder))
        return;
    recorders().insert(recorder);
    if (recorders().size() == 1)
        NotificationCenter::defaultCenter().post(NotificationName::shortcutRecordingStarted);
}

void ShortcutRecording::end(const void *recorder)
{
    if (!recorders().remove(recorder))
        return;
    if (recorders().isEmpty())
        NotificationCenter::defaultCenter().post(NotificationName::shortcutRecordingEnded);
}

bool ShortcutRecording::isActive() { return !recorders().isEmpty(); }

bool ShortcutRecording::isRecording(const void *recorder) { return recorders().contains(recorder); }
