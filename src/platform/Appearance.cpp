#include "Appearance.h"

namespace {
Appearance::Choice &choice()
{
    static Appearance::Choice c = Appearance::Choice::system;
    return c;
}
} // namespace

Appearance::Choice Appearance::applicationAppearance() { return choice(); }

void Appearance::setApplicationAppearance(Choice c)
{
    if (choice() == c)
        return;
    choice() = c;
    Q_EMIT shared().changed();
}

bool Appearance::drawsDark()
{
    switch (choice()) {
    case Choice::light:
        return false;
    case Choice::dark:
        return true;
    case Choice::system:
        break;
    }
    return shared().isDark();
}
