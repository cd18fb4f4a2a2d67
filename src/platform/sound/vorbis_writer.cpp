#include "platform/sound/vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace Sound
{
namespace
{

void Append(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<uint8_t> WriteOggVorbis(const std::vector<float>& interleaved, uint32_t channels, uint32_t sampleRate,
                                    float quality, std::string& error)
{
    std::vector<uint8_t> out;
    if (channels == 0 || channels > 8)
    {
        error = "channel count out of range";
        return out;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, long(channels), long(sampleRate), quality) != 0)
    {
        vorbis_info_clear(&info);
        error =
            "the encoder refuses " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) + " Hz";
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet id, comments, code;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &code);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &code);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        Append(out, page);

    const size_t frames = interleaved.size() / channels;
    constexpr size_t kChunk = 4096;
    for (size_t done = 0; done <= frames;)
    {
        const size_t count = std::min(kChunk, frames - done);
        if (count == 0)
            vorbis_analysis_wrote(&dsp, 0); // the end of the stream
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (size_t f = 0; f < count; ++f)
                for (uint32_t c = 0; c < channels; ++c)
                    buffer[c][f] = interleaved[(done + f) * channels + c];
            vorbis_analysis_wrote(&dsp, int(count));
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    Append(out, page);
            }
        }
        if (count == 0)
            break;
        done += count;
    }
    while (ogg_stream_flush(&stream, &page))
        Append(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace Sound
