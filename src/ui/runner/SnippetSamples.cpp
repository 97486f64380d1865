#include "SnippetSamples.h"

#include "ui/snippets/SnippetEditorViewModel.h"

ViewSpec SnippetSamples::editorSheet(bool editing)
{
    return {QUrl(QStringLiteral("qrc:/runner/SnippetEditorSampleView.qml")), [editing](ViewHost &host) {
                auto *editor = new SnippetEditorViewModel(&host);
                const QStringList collections{QStringLiteral("Work"), QStringLiteral("Email"), QStringLiteral("Code"),
                                              QStringLiteral("email")};
                if (editing) {
                    auto snippet = std::make_shared<Snippet>(
                        QStringLiteral("Meeting follow-up"),
                        QStringLiteral("Hi {{clipboard}},\n\nThanks for the meeting on {{date}}. Notes and next "
                                       "steps below, as discussed at {{time}}.\n\nBest,\nSam"),
                        QStringLiteral("Email"), 0);
                    snippet->setCreatedAt(snippet->createdAt().addDays(-40));
                    editor->reset(snippet, collections);
                } else {
                    editor->reset(nullptr, {});
                }
                // Nothing is stored from the frame.
                editor->setSaver([](const SnippetEditorViewModel::Values &) { return QString(); });
                return QVariantMap{{QStringLiteral("editor"), QVariant::fromValue(editor)}};
            }};
}
