#pragma once
// One Vorbis stream of an Ogg file: its own pages, so that a video can interleave them with its pictures.

#include "music/synth.h"

#include <cstdint>
#include <vector>

#include <vorbis/vorbisenc.h>

class cVorbisStream
{
public:
    cVorbisStream(int rate, float quality, int serial);
    ~cVorbisStream();
    cVorbisStream(const cVorbisStream&) = delete;
    cVorbisStream& operator=(const cVorbisStream&) = delete;

    /// The three header packets, flushed onto their own pages.
    void WriteHeaders(std::vector<uint8_t>& out);
    void Feed(const sStereo& sound, size_t first, size_t count);
    void Finish();
    /// Appends the pages that are complete (all of them with flush).
    void Drain(std::vector<uint8_t>& out, bool flush);
    /// The next page, complete or (with flush) whatever is left; time: seconds up to its last sample.
    bool NextPage(std::vector<uint8_t>& page, double& time, bool flush);

private:
    void Analyse();

    int mRate;
    vorbis_info mInfo;
    vorbis_comment mComment;
    vorbis_dsp_state mDsp;
    vorbis_block mBlock;
    ogg_stream_state mStream;
    ogg_int64_t mLastGranule = 0;
};

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page);
