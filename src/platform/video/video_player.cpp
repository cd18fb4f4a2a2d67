#include "platform/video/video_player.h"

#include "platform/files/native_files.h"
#include "platform/video/picture_smoothing.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <map>

namespace Video
{
namespace
{

constexpr double kSoundAhead = 0.3; ///< Seconds of sound kept queued

struct sPacket
{
    std::vector<uint8_t> mBytes;
    bool mFirst = false;
    bool mLast = false;
    int64_t mGranule = -1;
};

ogg_packet AsOgg(sPacket& packet, int64_t number)
{
    ogg_packet ogg = {};
    ogg.packet = packet.mBytes.data();
    ogg.bytes = long(packet.mBytes.size());
    ogg.b_o_s = packet.mFirst;
    ogg.e_o_s = packet.mLast;
    ogg.granulepos = packet.mGranule;
    ogg.packetno = number;
    return ogg;
}

} // namespace

struct cPlayer::sStreams
{
    std::vector<sPacket> mVideo; ///< Every packet of the Theora stream, headers first
    std::vector<sPacket> mSound; ///< Every packet of the Vorbis stream, headers first (may be empty)
    size_t mVideoHeaders = 0;

    th_info mInfo;
    th_comment mComment;
    th_setup_info* mSetup = nullptr;
    th_dec_ctx* mDecoder = nullptr;
    size_t mNextFrame = 0; ///< Index among the frames, after the headers

    bool mHasSound = false;
    vorbis_info mVorbis;
    vorbis_comment mVorbisComment;
    vorbis_dsp_state mDsp;
    vorbis_block mBlock;
    bool mDspReady = false;
    size_t mNextSound = 3;

    sStreams()
    {
        th_info_init(&mInfo);
        th_comment_init(&mComment);
        vorbis_info_init(&mVorbis);
        vorbis_comment_init(&mVorbisComment);
    }
    ~sStreams()
    {
        if (mDecoder)
            th_decode_free(mDecoder);
        th_setup_free(mSetup);
        th_comment_clear(&mComment);
        th_info_clear(&mInfo);
        if (mDspReady)
        {
            vorbis_block_clear(&mBlock);
            vorbis_dsp_clear(&mDsp);
        }
        vorbis_comment_clear(&mVorbisComment);
        vorbis_info_clear(&mVorbis);
    }
    int FrameCount() const { return int(mVideo.size() - mVideoHeaders); }

    /// Splits the file into the packets of its streams; false when it holds no Theora stream.
    bool Demux(std::span<const uint8_t> bytes)
    {
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        std::map<int, ogg_stream_state> streams;
        std::map<int, std::vector<sPacket>> packets;
        size_t fed = 0;
        while (true)
        {
            ogg_page page;
            const int result = ogg_sync_pageout(&sync, &page);
            if (result == 0)
            {
                if (fed >= bytes.size())
                    break;
                const size_t chunk = std::min<size_t>(65536, bytes.size() - fed);
                char* buffer = ogg_sync_buffer(&sync, long(chunk));
                std::copy_n(bytes.data() + fed, chunk, buffer);
                ogg_sync_wrote(&sync, long(chunk));
                fed += chunk;
                continue;
            }
            if (result < 0)
                continue; // damaged bytes are skipped up to the next page
            const int serial = ogg_page_serialno(&page);
            auto stream = streams.find(serial);
            if (stream == streams.end())
            {
                if (!ogg_page_bos(&page))
                    continue;
                stream = streams.emplace(serial, ogg_stream_state{}).first;
                ogg_stream_init(&stream->second, serial);
            }
            if (ogg_stream_pagein(&stream->second, &page) != 0)
                continue;
            ogg_packet packet;
            int got;
            while ((got = ogg_stream_packetout(&stream->second, &packet)) != 0)
                if (got > 0)
                    packets[serial].push_back({std::vector<uint8_t>(packet.packet, packet.packet + packet.bytes),
                                               packet.b_o_s != 0, packet.e_o_s != 0, packet.granulepos});
        }
        for (auto& [serial, state] : streams)
            ogg_stream_clear(&state);
        ogg_sync_clear(&sync);

        for (auto& [serial, list] : packets)
        {
            if (list.empty())
                continue;
            ogg_packet first = AsOgg(list[0], 0);
            if (mVideo.empty() && th_packet_isheader(&first) && (list[0].mBytes[0] & 0xff) == 0x80 &&
                list[0].mBytes.size() >= 7 &&
                std::equal(list[0].mBytes.begin() + 1, list[0].mBytes.begin() + 7, "theora"))
                mVideo = std::move(list);
            else if (mSound.empty() && vorbis_synthesis_idheader(&first))
                mSound = std::move(list);
        }
        return !mVideo.empty();
    }

    bool ReadVideoHeaders(std::string& error)
    {
        for (size_t i = 0; i < mVideo.size(); ++i)
        {
            ogg_packet packet = AsOgg(mVideo[i], int64_t(i));
            const int result = th_decode_headerin(&mInfo, &mComment, &mSetup, &packet);
            if (result == 0)
            {
                mVideoHeaders = i;
                break;
            }
            if (result < 0)
            {
                error = "damaged video headers";
                return false;
            }
        }
        if (!mSetup || mVideoHeaders == 0)
        {
            error = "video headers incomplete";
            return false;
        }
        if (mInfo.pic_width == 0 || mInfo.pic_height == 0 || mInfo.pic_width > uint32_t(kMaxVideoSize) ||
            mInfo.pic_height > uint32_t(kMaxVideoSize))
        {
            error = "picture of " + std::to_string(mInfo.pic_width) + " x " + std::to_string(mInfo.pic_height) +
                    " is larger than " + std::to_string(kMaxVideoSize) + " x " + std::to_string(kMaxVideoSize);
            return false;
        }
        return ResetVideo();
    }

    bool ResetVideo()
    {
        if (mDecoder)
            th_decode_free(mDecoder);
        mDecoder = th_decode_alloc(&mInfo, mSetup);
        mNextFrame = 0;
        return mDecoder != nullptr;
    }

    bool ReadSoundHeaders()
    {
        if (mSound.size() < 3)
            return false;
        for (size_t i = 0; i < 3; ++i)
        {
            ogg_packet packet = AsOgg(mSound[i], int64_t(i));
            if (vorbis_synthesis_headerin(&mVorbis, &mVorbisComment, &packet) != 0)
                return false;
        }
        if (mVorbis.channels < 1 || mVorbis.channels > 8 || vorbis_synthesis_init(&mDsp, &mVorbis) != 0)
            return false;
        vorbis_block_init(&mDsp, &mBlock);
        mDspReady = true;
        mHasSound = true;
        return true;
    }

    void ResetSound()
    {
        if (mDspReady)
            vorbis_synthesis_restart(&mDsp);
        mNextSound = 3;
    }

    /// Decodes sound packets into `output` until it holds `ahead` frames or the sound ends.
    void FeedSound(Sound::cPcmOutput& output, uint32_t ahead)
    {
        std::vector<float> interleaved;
        while (mHasSound && output.QueuedFrames() < ahead)
        {
            float** pcm = nullptr;
            int frames = vorbis_synthesis_pcmout(&mDsp, &pcm);
            if (frames > 0)
            {
                const int channels = mVorbis.channels;
                interleaved.resize(size_t(frames) * channels);
                for (int f = 0; f < frames; ++f)
                    for (int c = 0; c < channels; ++c)
                        interleaved[size_t(f) * channels + c] = std::clamp(pcm[c][f], -1.0f, 1.0f);
                if (!output.Queue(interleaved.data(), uint32_t(frames)))
                    return; // full: the rest waits in the decoder
                vorbis_synthesis_read(&mDsp, frames);
                continue;
            }
            if (mNextSound >= mSound.size())
                return;
            ogg_packet packet = AsOgg(mSound[mNextSound], int64_t(mNextSound));
            ++mNextSound;
            if (vorbis_synthesis(&mBlock, &packet) == 0)
                vorbis_synthesis_blockin(&mDsp, &mBlock);
        }
    }
};

cPlayer::cPlayer(Sound::cEventSystem* sound) : mSound(sound) {}

cPlayer::~cPlayer()
{
    Close();
}

bool cPlayer::Open(const std::string& path, std::string& error)
{
    Close();
    std::vector<uint8_t> bytes;
    if (Platform::Files::ReadWholeFile(path, bytes) != Platform::Files::eError::None)
    {
        error = "'" + path + "': cannot be read";
        return false;
    }
    return OpenFromMemory(bytes, path, error);
}

bool cPlayer::OpenFromMemory(std::span<const uint8_t> bytes, const std::string& name, std::string& error)
{
    Close();
    mStreams = std::make_unique<sStreams>();
    if (!mStreams->Demux(bytes))
        error = "no video stream";
    else if (mStreams->ReadVideoHeaders(error) && Start(error))
        return true;
    error = "'" + name + "': " + error;
    mStreams.reset();
    return false;
}

bool cPlayer::Start(std::string& error)
{
    const th_info& info = mStreams->mInfo;
    mPicture.assign(size_t(info.pic_width) * info.pic_height * 4, 0);
    // A damaged sound stream leaves the video without sound rather than unplayable.
    mStreams->ReadSoundHeaders();
    mClockBefore = 0.0;
    mClockStart = std::chrono::steady_clock::now();
    CreateOutput();
    Update();
    (void)error;
    return true;
}

void cPlayer::CreateOutput()
{
    mOutput.reset();
    if (!mStreams->mHasSound || !mSound)
        return;
    mOutput = mSound->CreatePcmOutput(uint32_t(mStreams->mVorbis.rate), uint32_t(mStreams->mVorbis.channels));
    if (mOutput)
    {
        mOutput->SetVolume(mVolume);
        mOutput->SetPaused(mPaused);
    }
}

void cPlayer::Close()
{
    mOutput.reset();
    mStreams.reset();
}

bool cPlayer::IsOpen() const
{
    return mStreams != nullptr;
}

int cPlayer::Width() const
{
    return mStreams ? int(mStreams->mInfo.pic_width) : 0;
}

int cPlayer::Height() const
{
    return mStreams ? int(mStreams->mInfo.pic_height) : 0;
}

int cPlayer::FrameCount() const
{
    return mStreams ? mStreams->FrameCount() : 0;
}

int cPlayer::CurrentFrame() const
{
    return mStreams ? int(mStreams->mNextFrame) : 0;
}

double cPlayer::Elapsed() const
{
    if (!mStreams)
        return 0.0;
    if (mOutput)
        return double(mOutput->PlayedFrames()) / double(mStreams->mVorbis.rate);
    if (mPaused)
        return mClockBefore;
    return mClockBefore + std::chrono::duration<double>(std::chrono::steady_clock::now() - mClockStart).count();
}

void cPlayer::SetPaused(bool paused)
{
    if (mStreams && paused != mPaused)
    {
        if (paused)
            mClockBefore = Elapsed();
        else
            mClockStart = std::chrono::steady_clock::now();
        if (mOutput)
            mOutput->SetPaused(paused);
    }
    mPaused = paused;
}

void cPlayer::Rewind()
{
    if (!mStreams)
        return;
    mStreams->ResetVideo();
    mStreams->ResetSound();
    if (mOutput)
        mOutput->Flush();
    else
        CreateOutput(); // the sound had ended and handed the pace to the clock
    mClockBefore = 0.0;
    mClockStart = std::chrono::steady_clock::now();
    Update();
}

bool cPlayer::IsFrameDue() const
{
    if (!mStreams || mPaused || AtEnd())
        return false;
    return Elapsed() + 1e-9 >= double(mStreams->mNextFrame) * kFrameSeconds;
}

bool cPlayer::DecodePicture()
{
    sStreams& s = *mStreams;
    if (s.mNextFrame >= size_t(s.FrameCount()))
        return false;
    const size_t index = s.mVideoHeaders + s.mNextFrame;
    ogg_packet packet = AsOgg(s.mVideo[index], int64_t(index));
    ++s.mNextFrame;
    const int result = th_decode_packetin(s.mDecoder, &packet, nullptr);
    if (result == TH_DUPFRAME)
        return true; // the picture is unchanged
    if (result != 0)
        return false;
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(s.mDecoder, planes) != 0)
        return false;
    const th_info& info = s.mInfo;
    const int xShift = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    // The planes in finer steps than a byte, their flat blocks' edges smoothed (the decoder's own planes
    // are its reference for the next picture and stay untouched).
    for (int p = 0; p < 3; ++p)
    {
        const th_img_plane& plane = planes[p];
        std::vector<int32_t>& fine = mPlanes[p];
        fine.resize(size_t(plane.width) * size_t(plane.height));
        for (int y = 0; y < plane.height; ++y)
            for (int x = 0; x < plane.width; ++x)
                fine[size_t(y) * size_t(plane.width) + size_t(x)] = plane.data[y * plane.stride + x] * kPlaneFraction;
        SmoothFlatBlockEdges(fine, plane.width, plane.height);
    }
    const int width = int(info.pic_width);
    const int chromaWidth = planes[1].width;
    for (int y = 0; y < int(info.pic_height); ++y)
    {
        const int py = int(info.pic_y) + y;
        const int32_t* luma = mPlanes[0].data() + size_t(py) * size_t(planes[0].width) + info.pic_x;
        const int32_t* cb = mPlanes[1].data() + size_t(py >> yShift) * size_t(chromaWidth);
        const int32_t* cr = mPlanes[2].data() + size_t(py >> yShift) * size_t(chromaWidth);
        uint8_t* out = mPicture.data() + size_t(y) * width * 4;
        for (int x = 0; x < width; ++x)
        {
            const int px = int(info.pic_x) + x;
            // Studio-range BT.601, in 1/4096 steps.
            const int32_t c = 298 * (luma[x] - 16 * kPlaneFraction);
            const int32_t d = cb[px >> xShift] - 128 * kPlaneFraction;
            const int32_t e = cr[px >> xShift] - 128 * kPlaneFraction;
            out[x * 4 + 0] = DitheredLevel(c + 409 * e, x, y);
            out[x * 4 + 1] = DitheredLevel(c - 100 * d - 208 * e, x, y);
            out[x * 4 + 2] = DitheredLevel(c + 516 * d, x, y);
            out[x * 4 + 3] = 255;
        }
    }
    return true;
}

bool cPlayer::DecodeFrame(uint8_t* rgba, size_t pitch)
{
    if (!mStreams || !DecodePicture())
        return false;
    const size_t row = size_t(Width()) * 4;
    for (int y = 0; y < Height(); ++y)
        std::copy_n(mPicture.data() + y * row, row, rgba + y * pitch);
    return true;
}

bool cPlayer::DecodeFrame(UploadFunction upload, void* user)
{
    if (!mStreams || !DecodePicture())
        return false;
    upload(mPicture.data(), Width(), Height(), size_t(Width()) * 4, user);
    return true;
}

void cPlayer::Update()
{
    if (!mStreams || !mOutput)
        return;
    mStreams->FeedSound(*mOutput, uint32_t(kSoundAhead * mStreams->mVorbis.rate));
    if (mOutput->QueuedFrames() == 0 && mStreams->mNextSound >= mStreams->mSound.size())
    {
        // The sound is over (it may be shorter than the pictures): the clock carries on from where it ended.
        mClockBefore = Elapsed();
        mClockStart = std::chrono::steady_clock::now();
        mOutput.reset();
    }
}

void cPlayer::SetVolume(float gain)
{
    mVolume = std::clamp(gain, 0.0f, 1.0f);
    if (mOutput)
        mOutput->SetVolume(mVolume);
}

} // namespace Video
