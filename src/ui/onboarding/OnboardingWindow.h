#pragma once

#include "ui/kit/ViewHost.h"

#include <QSize>

// The onboarding window's view: WelcomeView over a WelcomeViewModel of the
// shared settings, completed through the host (the shell's onComplete).
// `page` starts it on a later step (the view runner).
namespace OnboardingWindow {
inline constexpr QSize size{800, 540};
ViewSpec viewSpec(int page = 0);
}
