#pragma once

namespace ClipsQml {

// Registers the clip layer's QML module (Quillbox.Clips) once; later calls
// do nothing. The views' engine (ViewEngine) does it before it is made.
void registerModule();

} // namespace ClipsQml
