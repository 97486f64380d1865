// The rule editor's Qt Quick tests get a fixture singleton, RulesFixture,
// that makes editors over no store and keeps what they hand back.

#include "RuleEditorViewModel.h"
#include "ViewHost.h"

#include <QQmlEngine>

class RulesFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int savedCount READ savedCount NOTIFY savedChanged)
    Q_PROPERTY(int closeCount READ closeCount NOTIFY closed)
    // What the next editors' saves answer: empty stores the draft.
    Q_PROPERTY(QString refuseWith MEMBER m_refuseWith)
public:
    int savedCount() const { return int(m_saved.size()); }
    int closeCount() const { return m_closes; }

    // A host whose close() counts.
    Q_INVOKABLE ViewHost *newHost()
    {
        return new ViewHost([this] { ++m_closes, Q_EMIT closed(); }, {}, this);
    }
    // An editor of a new, blank rule; saving keeps the draft.
    Q_INVOKABLE RuleEditorViewModel *newEditor()
    {
        m_saved.clear();
        m_closes = 0;
        return new RuleEditorViewModel({}, 1, 1, nullptr,
                                       [this, refuse = m_refuseWith](const std::shared_ptr<ClipboardRule> &, const RuleDraft &draft) {
                                           if (!refuse.isEmpty())
                                               return refuse;
                                           m_saved.append(draft);
                                           Q_EMIT savedChanged();
                                           return QString();
                                       },
                                       this);
    }

    // The last saved draft, in words: its name, its conditions as
    // "field op text" and its actions as "kind: tags".
    Q_INVOKABLE QString savedName() const { return m_saved.isEmpty() ? QString() : m_saved.last().name; }
    Q_INVOKABLE QStringList savedConditions() const
    {
        QStringList out;
        if (!m_saved.isEmpty())
            for (const RuleCondition &c : m_saved.last().conditions)
                out.append(c.field.rawValue() + u' ' + c.op.rawValue() + u' ' + c.text);
        return out;
    }
    Q_INVOKABLE QStringList savedActions() const
    {
        QStringList out;
        if (!m_saved.isEmpty())
            for (const RuleAction &a : m_saved.last().actions)
                out.append(a.kind.rawValue() + QStringLiteral(": ") + a.tags.join(u','));
        return out;
    }

Q_SIGNALS:
    void savedChanged();
    void closed();

private:
    QList<RuleDraft> m_saved;
    int m_closes = 0;
    QString m_refuseWith;
};

void qbQmlTestSetup(QQmlEngine *engine)
{
    static RulesFixture *fixture = new RulesFixture;
    qmlRegisterSingletonInstance("RulesTest", 1, 0, "RulesFixture", fixture);
    Q_UNUSED(engine);
}

#include "setup.moc"
