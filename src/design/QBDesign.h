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

} // namespace QBDesign
