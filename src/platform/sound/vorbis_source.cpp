#include "platform/sound/vorbis_source.h"

#include <vorbis/vorbisfile.h>

namespace Sound
{

cVorbisSource::cVorbisSource(std::string path, bool loop) : mPath(std::move(path)), mLoop(loop)
{
    mWorker = std::thread([this] { Open(); });
}

cVorbisSource::~cVorbisSource()
{
    mWorker.join();
    if (mFile)
    {
        ov_clear(static_cast<OggVorbis_File*>(mFile));
        delete static_cast<OggVorbis_File*>(mFile);
    }
}

void cVorbisSource::Open()
{
    auto* file = new OggVorbis_File;
    if (ov_fopen(mPath.c_str(), file) != 0)
    {
        delete file;
        mState.store(eState::Failed, std::memory_order_release);
        return;
    }
    const vorbis_info* info = ov_info(file, -1);
    if (!info || info->channels < 1 || info->channels > 8)
    {
        ov_clear(file);
        delete file;
        mState.store(eState::Failed, std::memory_order_release);
        return;
    }
    mSampleRate = uint32_t(info->rate);
    mChannels = uint32_t(info->channels);
    const ogg_int64_t frames = ov_seekable(file) ? ov_pcm_total(file, -1) : 0;
    mFrameCount = frames > 0 ? uint64_t(frames) : 0;
    mFile = file;
    mState.store(eState::Open, std::memory_order_release);
}

uint32_t cVorbisSource::Read(float* out, uint32_t frames)
{
    if (State() != eState::Open)
        return 0;
    auto* file = static_cast<OggVorbis_File*>(mFile);
    uint32_t done = 0;
    bool rewound = false;
    while (done < frames)
    {
        float** channels = nullptr;
        int section = 0;
        const long got = ov_read_float(file, &channels, int(frames - done), &section);
        if (got < 0)
            break; // a damaged page: what was decoded stands, the rest is silence
        if (got == 0)
        {
            if (!mLoop || rewound || ov_raw_seek(file, 0) != 0)
                break;
            rewound = true; // an empty file must not loop for ever
            continue;
        }
        rewound = false;
        for (long f = 0; f < got; ++f)
            for (uint32_t c = 0; c < mChannels; ++c)
                out[(done + f) * mChannels + c] = channels[c][f];
        done += uint32_t(got);
    }
    return done;
}

void cVorbisSource::Rewind()
{
    if (State() == eState::Open)
        ov_raw_seek(static_cast<OggVorbis_File*>(mFile), 0);
}

} // namespace Sound
