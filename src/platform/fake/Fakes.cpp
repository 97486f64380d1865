#include "Fakes.h"

#include <QFile>
#include <QMutex>

#include <chrono>
#include <condition_variable>
#include <mutex>

QStringList FakePasteboard::types() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out.append(e.first);
    return out;
}

std::optional<QByteArray> FakePasteboard::data(const QString &mimeType) const
{
    const_cast<FakePasteboard *>(this)->readTypes.append(mimeType);
    for (const Entry &e : m_entries)
        if (e.first == mimeType)
            return e.second;
    return std::nullopt;
}

bool FakePasteboard::write(const QList<Entry> &entries)
{
    ++writeCount;
    if (duringWrite)
        duringWrite();
    if (refuseWrites)
        return false;
    setContentsSilently(entries);
    m_ownsContents = true;
    Q_EMIT changeNoticed();
    Q_EMIT changed();
    return true;
}

void FakePasteboard::setContents(const QList<Entry> &entries)
{
    setContentsSilently(entries);
    Q_EMIT changeNoticed();
    Q_EMIT changed();
}

void FakePasteboard::setContentsSilently(const QList<Entry> &entries)
{
    m_entries = entries;
    m_ownsContents = false;
    m_replacedBeforeRead = false;
    ownerGone = false;
    ++m_changeCount;
}

void FakePasteboard::loseCopy()
{
    setContentsSilently({});
    m_replacedBeforeRead = true;
    Q_EMIT changeNoticed();
    Q_EMIT changed();
}

void FakePasteboard::setText(const QString &text)
{
    setContents({{PasteboardType::utf8String, text.toUtf8()}, {PasteboardType::string, text.toUtf8()}});
}

void FakePasteboard::clear() { setContents({}); }

QImage FakeWorkspace::iconForIdentifier(const QString &identifier, int size) const
{
    const QImage icon = icons.value(identifier);
    return icon.isNull() ? icon : icon.scaled(size, size);
}

QImage FakeWorkspace::iconForApplicationName(const QString &name, int size) const
{
    const QImage icon = namedIcons.value(name);
    return icon.isNull() ? icon : icon.scaled(size, size);
}

QImage FakeWorkspace::iconForApplication(const RunningApp &app, int size) const
{
    const QImage icon = iconForIdentifier(app.identifier, size);
    if (!icon.isNull())
        return icon;
    const QImage own = windowIcons.value(app.window);
    return own.isNull() ? own : own.scaled(size, size);
}

bool FakeWorkspace::activateWindow(quint32 window)
{
    activated.append(window);
    for (const RunningApp &app : running)
        if (app.window == window) {
            setFront(app);
            return true;
        }
    return false;
}

void FakeWorkspace::setFront(const std::optional<RunningApp> &app)
{
    front = app;
    if (app && !running.contains(*app))
        running.append(*app);
    Q_EMIT frontmostApplicationChanged();
}

HotkeyService::Status FakeHotkeyService::registerHotkey(int id, const QString &signature, quint32 keyCode,
                                                        quint32 modifiers)
{
    registrations.remove(id);
    if (nextStatus != Status::Ok)
        return nextStatus;
    for (const Registration &r : std::as_const(registrations))
        if (r.keyCode == keyCode && r.modifiers == modifiers)
            return Status::AlreadyGrabbed;
    registrations.insert(id, {signature, keyCode, modifiers});
    return Status::Ok;
}

std::optional<QString> FakeBrowserAddressReader::frontAddress(const QString &appIdentifier, qint64 pid,
                                                              int timeoutMs, std::stop_token stop)
{
    {
        static QMutex mutex;
        QMutexLocker lock(&mutex);
        asked.append(appIdentifier);
        askedPids.append(pid);
    }
    std::optional<QString> out;
    if (delayMs > 0) {
        std::mutex mutex;
        std::condition_variable_any stopped;
        std::unique_lock lock(mutex);
        stopped.wait_for(lock, stop, std::chrono::milliseconds(qMin(delayMs, timeoutMs)), [] { return false; });
    }
    if (!(needsPid && pid == 0) && delayMs <= timeoutMs && !stop.stop_requested()) {
        const auto it = addresses.constFind(appIdentifier);
        if (it != addresses.cend())
            out = *it;
    }
    ++answered;
    return out;
}

quint32 FakeNotifier::deliver(const QString &title, const QString &body, const QImage &image)
{
    const quint32 id = quint32(shown.size() + 1);
    shown.append({id, title, body, image});
    return id;
}

bool FakeFileManager::moveToTrash(const QString &path)
{
    if (refuseTrash || !QFile::remove(path))
        return false;
    trashed.append(path);
    return true;
}
