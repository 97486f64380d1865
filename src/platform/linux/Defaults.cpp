// Backends of the layers whose Linux implementation is not in place yet: each
// answers "not available" so that the program builds and runs without them.
#include "LoginItem.h"

namespace {

class NoLoginItem final : public LoginItem
{
public:
    bool isEnabled() const override { return false; }
    bool setEnabled(bool) override { return false; }
};

} // namespace

std::unique_ptr<LoginItem> LoginItem::createDefault() { return std::make_unique<NoLoginItem>(); }
