#include "music/vorbis_stream.h"

cVorbisStream::cVorbisStream(int rate, float quality, int serial) : mRate(rate)
{
    vorbis_info_init(&mInfo);
    vorbis_encode_init_vbr(&mInfo, 2, rate, quality);
    vorbis_comment_init(&mComment);
    vorbis_analysis_init(&mDsp, &mInfo);
    vorbis_block_init(&mDsp, &mBlock);
    ogg_stream_init(&mStream, serial);
}

cVorbisStream::~cVorbisStream()
{
    ogg_stream_clear(&mStream);
    vorbis_block_clear(&mBlock);
    vorbis_dsp_clear(&mDsp);
    vorbis_comment_clear(&mComment);
    vorbis_info_clear(&mInfo);
}

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

void cVorbisStream::WriteHeaders(std::vector<uint8_t>& out)
{
    ogg_packet header;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&mDsp, &mComment, &header, &comments, &codebooks);
    ogg_stream_packetin(&mStream, &header);
    ogg_page page;
    // The first header sits alone on the first page, as players expect.
    while (ogg_stream_flush(&mStream, &page))
        AppendPage(out, page);
    ogg_stream_packetin(&mStream, &comments);
    ogg_stream_packetin(&mStream, &codebooks);
    while (ogg_stream_flush(&mStream, &page))
        AppendPage(out, page);
}

void cVorbisStream::Feed(const sStereo& sound, size_t first, size_t count)
{
    constexpr size_t kChunk = 1024;
    for (size_t at = first; at < first + count; at += kChunk)
    {
        const size_t n = std::min(kChunk, first + count - at);
        float** buffer = vorbis_analysis_buffer(&mDsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
        {
            buffer[0][i] = sound.mLeft[at + i];
            buffer[1][i] = sound.mRight[at + i];
        }
        vorbis_analysis_wrote(&mDsp, static_cast<int>(n));
        Analyse();
    }
}

void cVorbisStream::Finish()
{
    vorbis_analysis_wrote(&mDsp, 0);
    Analyse();
}

void cVorbisStream::Analyse()
{
    while (vorbis_analysis_blockout(&mDsp, &mBlock) == 1)
    {
        vorbis_analysis(&mBlock, nullptr);
        vorbis_bitrate_addblock(&mBlock);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&mDsp, &packet))
            ogg_stream_packetin(&mStream, &packet);
    }
}

void cVorbisStream::Drain(std::vector<uint8_t>& out, bool flush)
{
    double time = 0.0;
    while (NextPage(out, time, flush))
    {
    }
}

bool cVorbisStream::NextPage(std::vector<uint8_t>& page, double& time, bool flush)
{
    ogg_page next;
    if (!(flush ? ogg_stream_flush(&mStream, &next) : ogg_stream_pageout(&mStream, &next)))
        return false;
    AppendPage(page, next);
    if (ogg_page_granulepos(&next) >= 0)
        mLastGranule = ogg_page_granulepos(&next);
    time = static_cast<double>(mLastGranule) / mRate;
    return true;
}
