// The page's audio context, which browsers start suspended until a user gesture. Natively there is no such
// thing: resuming does nothing and the state is always running.
#pragma once

namespace platform::audio_context {

void Resume();
// True while the context waits for a gesture.
bool IsSuspended();

// Natively the system's sound libraries print several lines to stderr for every output they cannot open;
// between these two calls that output is dropped (the audio service logs its own one line instead).
void MuteLibraryOutput();
void RestoreLibraryOutput();

}  // namespace platform::audio_context
