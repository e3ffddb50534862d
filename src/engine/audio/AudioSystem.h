#pragma once

namespace engine {

// The audio update, once a frame in the World's Audio phase: the null output plays the frame's
// unscaled time, then mixer transitions, the sound library's fades and followers and the
// playlists move on, and every source sends its settings to the output. The first audio
// component or sound library call installs it in the current World.
class AudioSystem {
public:
    static void Update();
    static void EnsureInstalled();
};

}  // namespace engine
