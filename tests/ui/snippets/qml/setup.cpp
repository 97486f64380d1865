// What the snippets pane's Qt Quick tests are handed: panes over the clips
// of fresh stores of snippets, and the platform faked for the process.
#include "FakeClips.h"
#include "Fakes.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "Snippet.h"
#include "SnippetEditorViewModel.h"
#include "SnippetsViewModel.h"

#include <QDir>
#include <QQmlEngine>

namespace {

class SnippetsFixture : public QObject
{
    Q_OBJECT
public:
    SnippetsFixture()
    {
        PlatformService<Pasteboard>::install(&m_pasteboard);
        PlatformService<KeySynthesizer>::install(&m_keys);
        PlatformService<PasteCapability>::install(&m_trust);
    }

    // A snippets pane, as a window makes it, over the clips of a fresh store
    // of snippets written "title|content|collection", the first edited last.
    Q_INVOKABLE SnippetsViewModel *pane(const QStringList &snippets)
    {
        auto *owner = new QObject(this);
        static int stores = 0;
        const QString path = QDir::homePath() + QStringLiteral("/snippets-%1/Quillbox.store").arg(++stores);
        QDir().mkpath(QFileInfo(path).path());
        m_containers.push_back(ModelContainer::open(path, ModelContainer::quillboxSchema()));
        ModelContainer &container = *m_containers.back();
        {
            ModelContext writer(container);
            int age = 0;
            for (const QString &row : snippets) {
                const QStringList f = row.split(u'|');
                auto s = std::make_shared<Snippet>(f.value(0), f.value(1), f.value(2), std::nullopt);
                s->setUpdatedAt(s->updatedAt().addSecs(-60 * age++));
                writer.insert(s);
            }
            writer.save();
        }
        auto *clips = new FakeClipSource;
        clips->setParent(owner);
        clips->context = new ModelContext(container, owner);
        return new SnippetsViewModel(clips, nullptr, owner);
    }

    // A new snippet's editor, as the detail pane opens one; its saves fail
    // with `failure` when one is given.
    Q_INVOKABLE SnippetEditorViewModel *editor(const QString &prefill, const QString &failure = {})
    {
        auto *editor = new SnippetEditorViewModel(this);
        editor->reset(nullptr, {}, prefill);
        editor->setSaver([failure](const SnippetEditorViewModel::Values &) { return failure; });
        return editor;
    }

    Q_INVOKABLE void setClipboard(const QString &text) { m_pasteboard.setText(text); }
    Q_INVOKABLE QString clipboard() const
    {
        return QString::fromUtf8(m_pasteboard.data(PasteboardType::string).value_or(QByteArray()));
    }

private:
    FakePasteboard m_pasteboard;
    FakeKeySynthesizer m_keys;
    FakePasteCapability m_trust;
    std::vector<std::unique_ptr<ModelContainer>> m_containers;
};

} // namespace

void qbQmlTestSetup(QQmlEngine *engine)
{
    static auto *fixture = new SnippetsFixture;
    qmlRegisterSingletonInstance("SnippetsTest", 1, 0, "SnippetsFixture", fixture);
    Q_UNUSED(engine);
}

#include "setup.moc"
