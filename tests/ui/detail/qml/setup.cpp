// The Qt Quick tests of the detail pane: the clips of a fresh store (a
// masked secret, a plain text, a link and one clip of each preview kind)
// with the store's clip actions, as a window hands them to its pane, as the
// singleton DetailFixture of the module DetailTest.

#include "../../../store/StoreTestSupport.h"

#include "DetailViewModel.h"
#include "FakeClips.h"
#include "Fakes.h"
#include "ModelContext.h"
#include "StoreClipActions.h"
#include "TargetAppTracker.h"

#include <QBuffer>
#include <QImage>
#include <QMetaEnum>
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
            keep(clip);
        addPreviewSamples();
        context.save();
        secretId = secret->id().toString(QUuid::WithoutBraces);
        textId = text->id().toString(QUuid::WithoutBraces);
        linkId = link->id().toString(QUuid::WithoutBraces);
        longId = longClip->id().toString(QUuid::WithoutBraces);
        m_clips.context = &context;
        m_actions.setReady(true);
    }

    // One clip for each preview the pane tells apart, as maps of the kind
    // (`kind`, its `name`), the clip (`clipId`, empty when no sample shows
    // that kind) and whether it shows only once revealed (`reveal`); every
    // value of the enum has a row.
    Q_INVOKABLE QVariantList previewSamples() const
    {
        using Kind = DetailStates::PreviewKind;
        const QHash<Kind, QString> ids{{Kind::NoPreview, secretId}, {Kind::PlainText, textId},
                                       {Kind::Link, linkId}};
        const QMetaEnum kinds = QMetaEnum::fromType<Kind>();
        QVariantList rows;
        for (int i = 0; i < kinds.keyCount(); ++i) {
            const auto kind = Kind(kinds.value(i));
            rows.append(QVariantMap{{QStringLiteral("kind"), int(kind)},
                                    {QStringLiteral("name"), QString::fromLatin1(kinds.key(i))},
                                    {QStringLiteral("clipId"), ids.value(kind, m_samples.value(kind))},
                                    {QStringLiteral("reveal"), kind == Kind::Card}});
        }
        return rows;
    }

    // A pane's view model over the clips, made as a window makes it, at this clip.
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
    // The clip in the store and among the pane's clips.
    void keep(const ClipboardItemPtr &clip)
    {
        context.insert(clip);
        m_clips.clips.insert(clip->id(), clip);
    }

    void addPreviewSamples()
    {
        using Kind = DetailStates::PreviewKind;
        auto add = [this](Kind kind, const ClipboardItemPtr &clip) {
            keep(clip);
            m_samples.insert(kind, clip->id().toString(QUuid::WithoutBraces));
            return clip;
        };
        const QDateTime now = QDateTime::currentDateTime();
        add(Kind::RichText, textClip(QStringLiteral("{\\rtf1\\ansi {\\b Bold} words\\par}"), now, ClipboardType::richText));
        add(Kind::LongText, textClip(QString(10001, u'a')));
        add(Kind::Code, textClip(QStringLiteral("def compute(x):\n    return x * 2\n\nprint(compute(4))\n")));
        auto file = [&](Kind kind, const QString &extension, bool withPath) {
            const QString path = QStringLiteral("/nowhere/report.") + extension;
            auto clip = add(kind, textClip(path, now, ClipboardType::file));
            if (withPath)
                clip->setSourceFilePath(path);
            clip->setFileExtension(extension);
            clip->setSourceFileName(QStringLiteral("report.") + extension);
        };
        file(Kind::File, QStringLiteral("pdf"), true);
        file(Kind::Video, QStringLiteral("mp4"), true);
        file(Kind::FileIcon, QStringLiteral("pdf"), false);
        auto files = add(Kind::FileList, textClip(QStringLiteral("/nowhere/a.pdf\n/nowhere/b.mp4"), now, ClipboardType::file));
        files->setSourceFilePath(QStringLiteral("/nowhere/a.pdf"));
        files->setSourceFileName(QStringLiteral("a.pdf"));
        add(Kind::Color, textClip(QStringLiteral("#FFF"), now, ClipboardType::color));
        add(Kind::Card, textClip(QStringLiteral("4111 1111 1111 1111")))->setMaskMode(QStringLiteral("listAndPreviews"));
        QImage image(64, 32, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        ClipboardItem::Values picture;
        picture.type = ClipboardType::image;
        QBuffer buffer(&picture.content);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        picture.size = picture.content.size();
        picture.preview = QStringLiteral("Image");
        add(Kind::Image, std::make_shared<ClipboardItem>(picture));
    }

    QHash<DetailStates::PreviewKind, QString> m_samples;
    FakeClipSource m_clips;
    StoreClipActions m_actions{&context, nullptr, [this](const QUuid &id) { return m_clips.item(id); }};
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
