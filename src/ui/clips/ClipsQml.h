#pragma once

namespace ClipsQml {

// Registers the clip layer's QML module (Quillbox.Clips) once; later calls
// do nothing. The shell's engine does it with its own module.
void registerModule();

} // namespace ClipsQml
