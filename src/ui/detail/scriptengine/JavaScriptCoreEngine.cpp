// The script engine module over JavaScriptCore (see ScriptEngine.h).
#include "ScriptEngine.h"

#include <JavaScriptCore/JavaScript.h>

#include <QList>

#include <memory>

// JavaScriptCore exports a watchdog for its context groups (declared in a
// header the distribution does not install): once a script has run for
// `limit` seconds of CPU time the callback decides whether it stops; when it
// says no, the watchdog waits another `limit`.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef ctx, void *context);
JS_EXPORT void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit,
                                                   JSShouldTerminateCallback callback, void *context);
// A full collection, run before it returns (JSGarbageCollect only asks for
// one on a run loop this thread does not turn).
JS_EXPORT void JSSynchronousGarbageCollectForDebugging(JSContextRef context);
}

namespace {

QString fromJS(JSStringRef string)
{
    return QString(reinterpret_cast<const QChar *>(JSStringGetCharactersPtr(string)),
                   qsizetype(JSStringGetLength(string)));
}

JSStringRef toJS(QStringView text)
{
    return JSStringCreateWithCharacters(reinterpret_cast<const JSChar *>(text.utf16()), size_t(text.size()));
}

struct Engine {
    ScriptEngine::Watchdog watchdog;
    JSContextGroupRef group = nullptr;
    JSGlobalContextRef context = nullptr;
    JSObjectRef function = nullptr;
    JSValueRef list = nullptr;

    ~Engine()
    {
        if (list)
            JSValueUnprotect(context, list);
        if (function)
            JSValueUnprotect(context, function);
        if (context)
            JSGlobalContextRelease(context);
        if (group)
            JSContextGroupRelease(group);
    }

    static bool shouldTerminate(JSContextRef, void *self)
    {
        auto *e = static_cast<Engine *>(self);
        if (e->watchdog.shouldStop(e->watchdog.context))
            return true;
        // Going on: the watchdog has to be wound up again for the next tick.
        e->arm();
        return false;
    }

    void arm() { JSContextGroupSetExecutionTimeLimit(group, watchdog.tick, &Engine::shouldTerminate, this); }
};

} // namespace

extern "C" Q_DECL_EXPORT void *qb_script_engine_start(const QStringList &scripts, const char *function,
                                                      const QStringList &list, const ScriptEngine::Watchdog &watchdog)
{
    auto engine = std::make_unique<Engine>();
    engine->watchdog = watchdog;
    engine->group = JSContextGroupCreate();
    engine->context = engine->group ? JSGlobalContextCreateInGroup(engine->group, nullptr) : nullptr;
    if (!engine->context)
        return nullptr;
    engine->arm();
    for (const QString &script : scripts) {
        JSStringRef source = toJS(script);
        JSEvaluateScript(engine->context, source, nullptr, nullptr, 1, nullptr);
        JSStringRelease(source);
    }

    JSContextRef context = engine->context;
    JSStringRef name = JSStringCreateWithUTF8CString(function);
    const JSValueRef value = JSObjectGetProperty(context, JSContextGetGlobalObject(context), name, nullptr);
    JSStringRelease(name);
    if (!value || !JSValueIsObject(context, value) || !JSObjectIsFunction(context, JSValueToObject(context, value, nullptr)))
        return nullptr;
    engine->function = JSValueToObject(context, value, nullptr);
    JSValueProtect(context, engine->function);

    QList<JSValueRef> items;
    for (const QString &item : list) {
        JSStringRef s = toJS(item);
        items.append(JSValueMakeString(context, s));
        JSStringRelease(s);
    }
    engine->list = JSObjectMakeArray(context, size_t(items.size()), items.constData(), nullptr);
    JSValueProtect(context, engine->list);
    return engine.release();
}

extern "C" Q_DECL_EXPORT bool qb_script_engine_call(void *handle, QStringView text, const QString &language,
                                                     QString *result)
{
    auto *engine = static_cast<Engine *>(handle);
    JSContextRef context = engine->context;
    JSStringRef textString = toJS(text);
    JSValueRef args[3];
    args[0] = JSValueMakeString(context, textString);
    JSStringRef languageString = nullptr;
    if (language.isEmpty()) {
        args[1] = JSValueMakeNull(context);
    } else {
        languageString = toJS(language);
        args[1] = JSValueMakeString(context, languageString);
    }
    args[2] = engine->list;

    engine->arm();
    JSValueRef exception = nullptr;
    const JSValueRef value = JSObjectCallAsFunction(context, engine->function, nullptr, 3, args, &exception);
    JSStringRelease(textString);
    if (languageString)
        JSStringRelease(languageString);

    if (!value || exception || !JSValueIsString(context, value))
        return false;
    JSStringRef string = JSValueToStringCopy(context, value, nullptr);
    if (!string)
        return false;
    *result = fromJS(string);
    JSStringRelease(string);
    return true;
}

extern "C" Q_DECL_EXPORT void qb_script_engine_end(void *handle) { delete static_cast<Engine *>(handle); }

extern "C" Q_DECL_EXPORT void qb_script_engine_collect(void *handle)
{
    JSSynchronousGarbageCollectForDebugging(static_cast<Engine *>(handle)->context);
}
