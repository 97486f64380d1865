// The sheets' Qt Quick tests get SheetsFixture: edit sheets whose saver
// stores or refuses, and collection editors over a store of their own.
#include "../../../store/StoreTestSupport.h"

#include "AppSettings.h"
#include "Appearance.h"
#include "CollectionEditorModel.h"
#include "EditItemSheetModel.h"
#include "ModelContext.h"
#include "OCRResultSheetModel.h"
#include "SmartCollection.h"

#include <QDir>
#include <QImage>
#include <QObject>
#include <QUrl>
#include <QQmlEngine>

#include <vector>

namespace {

class SheetsFixture : public QObject
{
    Q_OBJECT
    // The text the last edit sheet's saver was handed.
    Q_PROPERTY(QString lastSaved MEMBER m_lastSaved NOTIFY changed)
    // The names of the stored collections, sorted.
    Q_PROPERTY(QStringList collectionNames READ collectionNames NOTIFY changed)

public:
    // A sheet on the text; its saver refuses with `refusal` unless that is empty.
    Q_INVOKABLE EditItemSheetModel *newEditSheet(const QString &stored, const QString &type, const QString &refusal)
    {
        m_lastSaved.clear();
        auto *sheet = new EditItemSheetModel(this);
        sheet->setSaver([this, refusal](const QString &text) {
            if (refusal.isEmpty()) {
                m_lastSaved = text;
                Q_EMIT changed();
            }
            return refusal;
        });
        sheet->load(stored, type);
        return sheet;
    }

    // A picture file all of `fill`, `width` by `height`.
    Q_INVOKABLE QUrl pictureFile(const QColor &fill, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(fill);
        const QString path = QDir::homePath() + QStringLiteral("/picture-%1x%2.png").arg(width).arg(height);
        image.save(path, "PNG");
        return QUrl::fromLocalFile(path);
    }

    // An image-text sheet still recognising its picture.
    Q_INVOKABLE OCRResultSheetModel *newImageTextSheet() { return new OCRResultSheetModel(this); }

    // "classic" or "playful", light or dark.
    Q_INVOKABLE void setLook(const QString &theme, bool dark)
    {
        AppSettings::shared().setAppThemeID(theme);
        Appearance::setApplicationAppearance(dark ? Appearance::Choice::dark : Appearance::Choice::light);
    }

    // An editor over a fresh store of three clips (two tagged "Work"); it
    // edits the stored collection "Work" when `editing`, else makes a new one.
    Q_INVOKABLE CollectionEditorModel *newCollectionEditor(bool editing)
    {
        // Earlier editors stay: views of them may still be on screen.
        // In the test's home: the fixture lives to the end, and the home goes then.
        m_store = m_stores.emplace_back(std::make_unique<TempStore>(QDir::homePath())).get();
        m_context = m_contexts.emplace_back(std::make_unique<ModelContext>(*m_store->container)).get();
        QList<ClipboardItemPtr> clips;
        for (const auto &[text, tags] : {std::pair<QString, QStringList>{"invoice one", {"Work"}},
                                         {"invoice two", {"Work"}},
                                         {"holiday", {}}}) {
            auto clip = textClip(text);
            clip->setTags(tags);
            m_context->insert(clip);
            clips.append(clip);
        }
        QUuid id;
        if (editing) {
            auto c = std::make_shared<SmartCollection>(QUuid::createUuid(), QStringLiteral("Work"),
                                                       QStringLiteral("briefcase"), QStringLiteral("#FF8400"),
                                                       QDateTime::currentDateTime());
            c->setFilterTag(QStringLiteral("Work"));
            m_context->insert(c);
            id = c->id();
        }
        m_context->save();
        // Parented, so QML leaves its lifetime to the fixture.
        m_editor = new CollectionEditorModel(m_context, this);
        m_editor->open(id, clips);
        Q_EMIT changed();
        return m_editor;
    }

    QStringList collectionNames() const
    {
        if (!m_store)
            return {};
        ModelContext other(*m_store->container);
        QStringList names;
        for (const SmartCollectionPtr &c : other.fetch<SmartCollection>())
            names.append(c->name());
        names.sort();
        return names;
    }
    // A filter of the stored collection of that name, as stored ("" when none).
    Q_INVOKABLE QString storedTag(const QString &name) const
    {
        ModelContext other(*m_store->container);
        for (const SmartCollectionPtr &c : other.fetch<SmartCollection>())
            if (c->name() == name)
                return c->filterTag().value_or(QString());
        return {};
    }
    Q_INVOKABLE QString storedTextPattern(const QString &name) const
    {
        ModelContext other(*m_store->container);
        for (const SmartCollectionPtr &c : other.fetch<SmartCollection>())
            if (c->name() == name)
                return c->filterTextPattern().value_or(QString());
        return {};
    }

Q_SIGNALS:
    void changed();

private:
    QString m_lastSaved;
    std::vector<std::unique_ptr<TempStore>> m_stores;
    std::vector<std::unique_ptr<ModelContext>> m_contexts;
    TempStore *m_store = nullptr;
    ModelContext *m_context = nullptr;
    CollectionEditorModel *m_editor = nullptr;
};

} // namespace

void qbQmlTestSetup(QQmlEngine *engine)
{
    static auto *fixture = new SheetsFixture;
    qmlRegisterSingletonInstance("SheetsTest", 1, 0, "SheetsFixture", fixture);
    Q_UNUSED(engine);
}

#include "setup.moc"
