#pragma once
// The game's one film player: at most one video is open at a time; its pictures are decoded into one frame
// texture, which the screens that show a film draw as a 2D quad in their own draw step, and its sound plays
// on the sound device the audio system opened. All time arithmetic takes 25 frames a second.
//
// Main thread only.

#include "frontend/draw/menu_space.h"

#include <cstdint>
#include <string>
#include <vector>

class Texture;

namespace VideoFlags
{
constexpr uint32_t kLoop = 1;        ///< At the last frame, carry on from the first
constexpr uint32_t kRewindAtEnd = 2; ///< At the last frame, go back to the first and pause
constexpr uint32_t kSingle = 4;      ///< Carried for the callers; the player does not read it
constexpr uint32_t kOpenPaused = 8;  ///< Do not start until VideoResume
} // namespace VideoFlags

namespace VideoDrawFlags
{
constexpr uint32_t kLetterbox = 1; ///< On a 4:3 display, a film wider than 1.4:1 is drawn between black bars
} // namespace VideoDrawFlags

constexpr int kVideoTextureSize = 1024; ///< Texels of the frame texture, either side

/// A whole film file read into memory, for a film that must start without waiting on the disk.
struct sVideoHolder
{
    std::vector<uint8_t> mData;
    std::string mPath;
};

/// Once at start-up, after the audio system exists: creates the frame texture and routes the films' sound
/// through the audio system's device (none: the films play silent).
void VideoInit();
void VideoShutdown();

/// Closes any open film and opens the one at `path` ("video|name.vid", or a path on disk). A film that cannot
/// be played leaves no film open and is reported on one line naming it. The volume follows the front-end
/// music option. With "dx/videos" off no film opens.
void VideoOpen(const std::string& path, uint32_t flags);
/// Whether a film file is there to open, by the same paths as VideoOpen.
bool VideoFileExists(const std::string& path);
/// The same from a holder, which is filled with the whole file first. Ignored before VideoInit; the volume
/// is left as it was.
void VideoOpenFromHolder(sVideoHolder& holder, const std::string& path, uint32_t flags);
/// VideoOpenFromHolder with the player's own holder.
void VideoOpenInMemory(const std::string& path, uint32_t flags);

/// Once a frame by the screens that show a film: decodes the next picture when it is due.
void VideoUpdate();
/// `fade` 255 shows the film as it is, 0 covers it in black; `alpha` 0..1 is the picture's own.
void VideoDraw(MenuPoint topLeft, MenuPoint bottomRight, uint8_t fade, float alpha, uint32_t flags);
void VideoDrawFullScreen(uint32_t flags);
void VideoDrawFullScreenEx(uint8_t fade, float alpha, uint32_t flags);

void VideoPause();
void VideoResume();
void VideoRewind();
void VideoClose();

/// Seconds still to play, never below 0; 0 without a film.
float VideoTimeLeft();
float VideoTimeElapsed();
bool VideoIsPaused();
bool VideoIsOpen();

/// The frame texture, null until a film is opened and again once it is closed; the film's picture fills its
/// top-left VideoWidth x VideoHeight.
const Texture* VideoTexture();
int VideoWidth();
int VideoHeight();
/// Whether VideoDraw letterboxes the open film with these flags on this display.
bool VideoLetterboxed(uint32_t flags);
