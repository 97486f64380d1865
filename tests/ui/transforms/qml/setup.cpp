// The transform views' Qt Quick tests get TransformFixture: pickers over a
// text and result panels over a run.
#include "TextTransformer.h"
#include "TransformPickerViewModel.h"
#include "TransformResultModel.h"

#include <QQmlEngine>

namespace {

class TransformFixture : public QObject
{
    Q_OBJECT
public:
    // `recents` and `suggestions` are transform identifiers.
    Q_INVOKABLE TransformPickerViewModel *newPicker(const QString &text, const QStringList &recents,
                                                   const QStringList &suggestions)
    {
        return new TransformPickerViewModel(text, QStringLiteral("Text"), named(suggestions), named(recents), this);
    }
    Q_INVOKABLE TransformResultModel *newResult(const QString &transformId, const QString &before, bool applied)
    {
        auto *model = new TransformResultModel(this);
        if (const auto t = TextTransform::fromRawValue(transformId))
            model->show(transformId, before, TextTransformer::apply(*t, before), applied);
        return model;
    }

private:
    static QList<TextTransform> named(const QStringList &ids)
    {
        QList<TextTransform> out;
        for (const QString &id : ids)
            if (const auto t = TextTransform::fromRawValue(id))
                out.append(*t);
        return out;
    }
};

} // namespace

void qbQmlTestSetup(QQmlEngine *engine)
{
    static auto *fixture = new TransformFixture;
    qmlRegisterSingletonInstance("TransformTest", 1, 0, "TransformFixture", fixture);
    Q_UNUSED(engine);
}

#include "setup.moc"
