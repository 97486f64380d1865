#pragma once

#include "Service.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>

// Lets the user pick one colour anywhere on the screen.
class ColorSampler
{
public:
    using Done = std::function<void(std::optional<QColor>)>;

    virtual ~ColorSampler() = default;
    static ColorSampler &shared() { return PlatformService<ColorSampler>::instance(); }
    static std::unique_ptr<ColorSampler> createDefault();

    // `done` runs once, on the main thread, with the picked colour, or with
    // nothing when the user cancels or the screen cannot be read. A second
    // request while one is open cancels the first.
    virtual void sample(Done done) = 0;
};
