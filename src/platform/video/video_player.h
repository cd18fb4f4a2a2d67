#pragma once
// Plays ".vid" files: Ogg with one Theora video stream and at most one Vorbis sound stream. All time
// arithmetic takes 25 frames a second. Frames are decoded into a caller's RGBA buffer or handed to an upload
// callback; the sound goes to the sound layer and, when there is some, sets the pace of the pictures.
//
// The whole file is read and split into packets when it opens, so that a damaged file is refused at once
// and rewinding costs nothing. Videos larger than kMaxVideoSize on either side are refused.

#include "platform/sound/event_system.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Video
{

constexpr int kMaxVideoSize = 1024;    ///< Pixels, either side
constexpr double kFrameSeconds = 0.04; ///< 25 frames a second, whatever the file says

/// Receives one decoded picture: `width` x `height` RGBA pixels, rows `pitch` bytes apart.
using UploadFunction = void (*)(const uint8_t* rgba, int width, int height, size_t pitch, void* user);

class cPlayer
{
public:
    /// `sound` may be null (or silent): the pictures then keep time by the clock.
    explicit cPlayer(Sound::cEventSystem* sound);
    ~cPlayer();
    cPlayer(const cPlayer&) = delete;
    cPlayer& operator=(const cPlayer&) = delete;

    /// Closes any open video first. False, with a text naming the file, when it cannot be played.
    bool Open(const std::string& path, std::string& error);
    bool OpenFromMemory(std::span<const uint8_t> bytes, const std::string& name, std::string& error);
    void Close();

    bool IsOpen() const;
    int Width() const;
    int Height() const;
    int FrameCount() const;
    /// Index of the next frame to be decoded.
    int CurrentFrame() const;
    bool AtEnd() const { return IsOpen() && CurrentFrame() >= FrameCount(); }
    /// Seconds of the video played so far, by its sound when it has some.
    double Elapsed() const;

    /// With no video open these only change the flag.
    void SetPaused(bool paused);
    bool IsPaused() const { return mPaused; }
    void Rewind();

    /// Whether the next frame is due (its time has come and the video is open, running and not at its end).
    bool IsFrameDue() const;
    /// Decodes the next frame and moves on to the one after; false when it could not be decoded (the video
    /// still moves on). `rgba` must hold Height() rows of `pitch` bytes.
    bool DecodeFrame(uint8_t* rgba, size_t pitch);
    bool DecodeFrame(UploadFunction upload, void* user);
    /// Keeps the sound queue filled; call every frame while a video is open.
    void Update();

    void SetVolume(float gain);

private:
    struct sStreams;
    bool Start(std::string& error);
    void CreateOutput();
    bool DecodePicture();

    Sound::cEventSystem* mSound;
    std::unique_ptr<sStreams> mStreams;
    std::unique_ptr<Sound::cPcmOutput> mOutput;
    std::vector<uint8_t> mPicture;   ///< Last decoded frame, RGBA
    std::vector<int32_t> mPlanes[3]; ///< Its planes in 1/16 steps, while it is converted
    bool mPaused = false;
    float mVolume = 1.0f;
    // The clock when there is no sound to follow.
    std::chrono::steady_clock::time_point mClockStart;
    double mClockBefore = 0.0; ///< Seconds run before the last pause
};

/// A video for the data builder and the tests: frames of RGBA pixels and a sound track, written as ".vid".
struct sVideoSource
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::vector<uint8_t>> mFrames; ///< mWidth x mHeight RGBA each
    uint32_t mSampleRate = 48000;
    uint32_t mChannels = 2;
    std::vector<float> mSound; ///< Interleaved; may be empty (no sound stream)
};

/// The file's bytes, or empty (with a text in `error`) when the encoders refuse the source.
std::vector<uint8_t> WriteVideo(const sVideoSource& source, std::string& error);

} // namespace Video
