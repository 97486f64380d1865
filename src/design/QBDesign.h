#pragma once

class QQmlEngine;

namespace QBDesign {

// Makes `import Quillbox.Design` (the QB singleton and the shared controls)
// available in `engine`, and has screen readers told which items are
// disabled (AccessibleStates).
void registerQmlModule(QQmlEngine &engine);

// Windows are drawn by Qt Quick's software renderer unless QT_QUICK_BACKEND or
// QSG_RHI_BACKEND asks for another: a tray program idle most of the day should
// not hold a GPU driver (Mesa's alone is some 70 MB). Call before the
// application object is made.
void useSoftwareRendererByDefault();

// QML scripts are run by Qt's interpreter unless QV4_FORCE_INTERPRETER or
// QV4_JIT_CALL_THRESHOLD asks otherwise. The compiler turns a function into
// machine code on its third call and flips the code's pages between writable
// and executable for it; each flip makes every processor that runs one of the
// program's threads flush its address cache, and the main thread waits for
// all of them: on a busy machine the first searches and lists of a session
// held it tens of milliseconds. The views' bindings are compiled ahead of
// time where they can be; the few scripts left are short. Call before the
// first QML engine is made.
void interpretScripts();

} // namespace QBDesign
