#pragma once

// The program-wide recording of a shortcut. While any recorder records, the
// global hotkeys are suspended: the first recorder to start posts
// "shortcutRecordingStarted", the last one to stop "shortcutRecordingEnded".
// So a handover from one recorder to another never lets a hotkey come back in
// between, and every start is followed by exactly one end. Main thread only.
namespace ShortcutRecording {

void begin(const void *recorder);
void end(const void *recorder);
bool isActive();
bool isRecording(const void *recorder);

} // namespace ShortcutRecording
