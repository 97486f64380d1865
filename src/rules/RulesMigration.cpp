#include "RulesMigration.h"

#include "store/ClipboardRule.h"
#include "store/ModelContext.h"
#include "RuleBehaviour.h"
#include "store/StoreError.h"

void RulesMigration::run(ModelContainer &container)
{
    ModelContext context(container);
    try {
        FetchDescriptor<ClipboardRule> descriptor;
        descriptor.sortBy = {ClipboardRule::Fields::priority, ClipboardRule::Fields::createdAt};
        const QList<ClipboardRulePtr> rules = context.fetch(descriptor);
        bool changed = false;
        for (qsizetype i = 0; i < rules.size(); ++i) {
            if (RuleBehaviour::migrateLegacyIfNeeded(*rules[i]))
                changed = true;
            if (rules[i]->priority() != i) {
                rules[i]->setPriority(i);
                changed = true;
            }
        }
        if (changed)
            context.save();
    } catch (const StoreError &) {
        context.rollback();
    }
}
