#pragma once

// What xcb hands over to free (a reply, an event, an error), freed when it goes.

#include <cstdlib>
#include <memory>

struct XcbFree {
    void operator()(void *p) const { std::free(p); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;
