#pragma once

// The code highlighter's JavaScript engine (JavaScriptCore and the libraries
// it needs) lives in a module of its own, loaded when code is first
// highlighted rather than at every launch. Both sides are built from this
// tree, so the functions take Qt types.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace ScriptEngine {

// Asked every `tick` seconds of processor time a script runs: true stops it.
struct Watchdog {
    bool (*shouldStop)(void *context) = nullptr;
    void *context = nullptr;
    double tick = 0.02;
};

// A context with `scripts` run in it in order and the global function
// `function` looked up, with `list` made into an array for its calls; nullptr
// when the context cannot be made or the function is missing.
using Start = void *(*)(const QStringList &scripts, const char *function, const QStringList &list,
                        const Watchdog &watchdog);
// Calls the function with (text, language or null when empty, the list). The
// string it returns; false when it threw, was stopped or returned no string.
using Call = bool (*)(void *engine, QStringView text, const QString &language, QString *result);
using End = void (*)(void *engine);
// Frees what the scripts no longer reach, at once, on the calling thread.
using Collect = void (*)(void *engine);
inline constexpr char startName[] = "qb_script_engine_start";
inline constexpr char callName[] = "qb_script_engine_call";
inline constexpr char endName[] = "qb_script_engine_end";
inline constexpr char collectName[] = "qb_script_engine_collect";

} // namespace ScriptEngine
