#include "ClipboardItem.h"
#include "ClipboardRule.h"
#include "ModelContainer.h"

const StoreSchema &ModelContainer::quillboxSchema()
{
    static const StoreSchema schema{1, 0, 0, {&ClipboardItem::schema(), &ClipboardRule::schema()}};
    return schema;
}
