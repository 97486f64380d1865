// The Qt Quick tests of the detail pane: a history over a fresh store with
// a masked secret, a plain text and a link, as the singleton DetailFixture
// of the module DetailTest.

#include "../../../store/StoreTestSupport.h"

#include "DetailViewModel.h"
#include "Fakes.h"
#include "HistoryClips.h"
#include "MainWindowViewModel.h"
#include "ModelContext.h"
#include "TargetAppTracker.h"

#include <QQmlEngine>

namespace {

class DetailFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString secretId MEMBER secretId CONSTANT)
    Q_PROPERTY(QString textId MEMBER textId CONSTANT)
    Q_PROPERTY(QString linkId MEMBER linkId CONSTANT)
    Q_PROPERTY(QString longId MEMBER longId CONSTANT)
public:
    DetailFixture()
    {
        PlatformService<Pasteboard>::install(&pasteboard);
        PlatformService<UrlOpener>::install(&urls);
        auto secret = textClip(QStringLiteral("ghp_R2x9QwErTy7UiOpAsDfGhJkLzXcVbNm12345"));
        secret->setMaskMode(QStringLiteral("listAndPreviews"));
        auto text = textClip(QStringLiteral("Meeting moved to Thursday"));
        auto link = textClip(QStringLiteral("https://example.org/page"), QDateTime::currentDateTime(),
                             ClipboardType::link);
        link->setLinkTitle(QStringLiteral("Example page"));
        // A title over many lines, from an application with a long name.
        auto longClip = textClip(QStringLiteral("Simplicity is prerequisite for reliability, and the quarterly "
                                                "planning notes say so at length: %1")
                                     .arg(QStringLiteral("agenda ").repeated(30)));
        longClip->setSourceAppName(QStringLiteral("Very Long Application Name From A Vendor Who Likes Words"));
        for (const auto &clip : {secret, text, link, longClip})
            context.insert(clip);
        context.save();
        secretId = secret->id().toString(QUuid::WithoutBraces);
        textId = text->id().toString(QUuid::WithoutBraces);
        linkId = link->id().toString(QUuid::WithoutBraces);
        longId = longClip->id().toString(QUuid::WithoutBraces);
        m_history.setup();
    }

    // A pane's view model over the history, made as the window makes it, at this clip.
    Q_INVOKABLE DetailViewModel *detail(const QString &clipId)
    {
        auto *made = new DetailViewModel(&m_clips, &m_actions, this);
        made->setTargetAppTracker(&TargetAppTracker::shared());
        made->setClipId(clipId);
        return made;
    }

    FakePasteboard pasteboard;
    FakeUrlOpener urls;
    TempStore store;
    ModelContext context{*store.container};
    QString secretId, textId, linkId, longId;

private:
    MainWindowViewModel m_history{&context};
    HistoryClipSource m_clips{&m_history};
    HistoryClipActions m_actions{&m_history};
};

} // namespace

void qbQmlTestSetup(QQmlEngine *engine)
{
    static DetailFixture *fixture = new DetailFixture;
    QQmlEngine::setObjectOwnership(fixture, QQmlEngine::CppOwnership);
    static const int registered =
        qmlRegisterSingletonInstance("DetailTest", 1, 0, "DetailFixture", fixture);
    Q_UNUSED(registered);
    Q_UNUSED(engine);
}

#include "setup.moc"
