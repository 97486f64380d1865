#include "RuleBuilderSheet.h"

ViewSpec RuleBuilderSheet::viewSpec(const RuleEditorTarget &target, int position, int total,
                                   RuleEditorViewModel::SaveHandler onSave, int actionRowHeight)
{
    return {QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Rules/RuleBuilderView.qml")),
            [target, position, total, onSave, actionRowHeight](ViewHost &host) {
                auto *model = new RuleEditorViewModel(target, position, total, host.modelContainer(), onSave, &host,
                                                      actionRowHeight);
                return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(model)}};
            }};
}
