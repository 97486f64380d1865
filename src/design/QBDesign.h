#pragma once

class QQmlEngine;

namespace QBDesign {

// Makes `import Quillbox.Design` (the QB singleton and the shared controls)
// available in `engine`.
void registerQmlModule(QQmlEngine &engine);

} // namespace QBDesign
