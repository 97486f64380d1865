#pragma once

class QQmlEngine;

namespace DetailQml {

// Makes `import Quillbox.Detail` (the code view) and the design module it
// uses available in `engine`.
void registerQmlModule(QQmlEngine &engine);

} // namespace DetailQml
