#include "ClipboardItem.h"
#include "ClipboardRule.h"
#include "ModelContainer.h"
#include "SmartCollection.h"
#include "Snippet.h"

const StoreSchema &ModelContainer::quillboxSchema()
{
    // Version 1.0.0 with its four models, in this order.
    static const StoreSchema schema{
        1, 0, 0, {&ClipboardItem::schema(), &Snippet::schema(), &ClipboardRule::schema(), &SmartCollection::schema()}};
    return schema;
}
