#include "SoundPlayer.h"

#include <QGuiApplication>
#include <QHash>

#include <canberra.h>

namespace {

// Event sounds of the freedesktop sound theme through libcanberra, which plays
// them asynchronously. Without a sound server nothing is heard and nothing fails.
class CanberraSoundPlayer final : public SoundPlayer
{
public:
    CanberraSoundPlayer()
    {
        if (ca_context_create(&m_context) != CA_SUCCESS)
            m_context = nullptr;
        else
            ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Quillbox", CA_PROP_APPLICATION_ID,
                                    qPrintable(QGuiApplication::desktopFileName()), nullptr);
    }
    ~CanberraSoundPlayer() override
    {
        if (m_context)
            ca_context_destroy(m_context);
    }

    void play(const QString &name) override
    {
        if (!m_context)
            return;
        const QByteArray event = eventFor(name);
        if (event.isEmpty())
            return;
        ca_context_play(m_context, 0, CA_PROP_EVENT_ID, event.constData(), CA_PROP_CANBERRA_CACHE_CONTROL,
                        "permanent", nullptr);
    }

    // The theme's event for each sound the program plays.
    static QByteArray eventFor(const QString &name)
    {
        static const QHash<QString, QByteArray> events = {
            {QStringLiteral("Pop"), "message-new-instant"},
            {QStringLiteral("Tink"), "audio-volume-change"},
            {QStringLiteral("beep"), "bell"},
        };
        return events.value(name);
    }

private:
    ca_context *m_context = nullptr;
};

} // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::createDefault() { return std::make_unique<CanberraSoundPlayer>(); }
