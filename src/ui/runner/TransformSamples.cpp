#include "TransformSamples.h"

#include "analysis/TextTransformer.h"
#include "ui/transforms/TransformPickerViewModel.h"
#include "ui/transforms/TransformResultModel.h"

namespace TransformSamples {

ViewSpec picker(const QString &text, const QString &contextLabel, const QStringList &recents,
                const std::function<void(TransformPickerViewModel &)> &setUp)
{
    return {QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Transforms/TransformPickerView.qml")),
            [=](ViewHost &host) {
                QList<TextTransform> recent;
                for (const QString &id : recents)
                    if (const auto t = TextTransform::fromRawValue(id))
                        recent.append(*t);
                auto *model = new TransformPickerViewModel(text, contextLabel,
                                                           TextTransformer::suggestions(text, false), recent, &host);
                if (setUp)
                    setUp(*model);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}

ViewSpec result(const QString &transformId, const QString &before, bool applied)
{
    return {QUrl(QStringLiteral("qrc:/runner/TransformResultSampleView.qml")),
            [=](ViewHost &host) {
                auto *model = new TransformResultModel(&host);
                if (const auto t = TextTransform::fromRawValue(transformId))
                    model->show(transformId, before, TextTransformer::apply(*t, before), applied);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}

ViewSpec sample(const QString &name)
{
    const QString notes = QStringLiteral("Release notes\n- Faster search\n- Fixed a crash when the history is empty");
    const QStringList recents{QStringLiteral("uppercase"), QStringLiteral("base64Decode"), QStringLiteral("sortLines")};
    if (name == u"picker-case")
        return picker(QStringLiteral("Release notes for the spring update"), QStringLiteral("Text"), recents,
                      [](TransformPickerViewModel &m) {
                          m.clickGroup(0);
                          m.handleKey(Qt::Key_Down);
                      });
    if (name == u"picker-lines")
        return picker(QStringLiteral("Release notes\n\n- Faster search\n\n- Fixed a crash"), QStringLiteral("Text"),
                      recents, [](TransformPickerViewModel &m) {
                          m.clickGroup(1);
                          m.hoverSubmenuRow(3);
                      });
    if (name == u"picker-codec")
        return picker(QStringLiteral("name=Ada%20Lovelace&lang=en"), QStringLiteral("Link"), {},
                      [](TransformPickerViewModel &m) {
                          m.clickGroup(3);
                          m.hoverSubmenuRow(1);
                      });
    if (name == u"picker-search")
        return picker(notes, QStringLiteral("Text"), recents, [](TransformPickerViewModel &m) {
            m.setQuery(QStringLiteral("en"));
            m.handleKey(Qt::Key_Down);
        });
    if (name == u"picker-nomatch")
        return picker(notes, QStringLiteral("Text"), recents,
                      [](TransformPickerViewModel &m) { m.setQuery(QStringLiteral("xyz")); });
    if (name == u"result")
        return result(QStringLiteral("removeBlankLines"), QStringLiteral("Release notes\n\n- Faster search\n\n- Fixed a crash"),
                      false);
    if (name == u"result-applied") {
        QStringList lines;
        for (const char *word : {"pear", "apple", "fig", "cherry", "banana", "apple", "kiwi", "date", "lime", "plum",
                                 "grape", "mango"})
            lines.append(QString::fromLatin1(word));
        return result(QStringLiteral("uniqueLines"), lines.join(u'\n'), true);
    }
    return picker(notes, QStringLiteral("Text"), recents);
}

} // namespace TransformSamples
