#include "platform/video/video_player.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace Video
{
namespace
{

constexpr int kVideoSerial = 0x4b56; // any two distinct serial numbers do
constexpr int kSoundSerial = 0x4b57;

void Append(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

/// RGBA to 4:2:0 planes, studio-range BT.601.
void ToPlanes(const std::vector<uint8_t>& rgba, int width, int height, int frameWidth, int frameHeight,
              std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr)
{
    y.assign(size_t(frameWidth) * frameHeight, 16);
    cb.assign(size_t(frameWidth / 2) * (frameHeight / 2), 128);
    cr.assign(cb.size(), 128);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = &rgba[(size_t(row) * width + x) * 4];
            const int r = p[0], g = p[1], b = p[2];
            y[size_t(row) * frameWidth + x] = uint8_t(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
            if ((row & 1) == 0 && (x & 1) == 0)
            {
                const size_t c = size_t(row / 2) * (frameWidth / 2) + x / 2;
                cb[c] = uint8_t(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
                cr[c] = uint8_t(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
            }
        }
}

} // namespace

std::vector<uint8_t> WriteVideo(const sVideoSource& source, std::string& error)
{
    std::vector<uint8_t> out;
    if (source.mWidth <= 0 || source.mHeight <= 0 || source.mFrames.empty())
    {
        error = "a video needs a size and at least one frame";
        return out;
    }
    th_info info;
    th_info_init(&info);
    info.frame_width = uint32_t((source.mWidth + 15) & ~15);
    info.frame_height = uint32_t((source.mHeight + 15) & ~15);
    info.pic_width = uint32_t(source.mWidth);
    info.pic_height = uint32_t(source.mHeight);
    info.fps_numerator = 25;
    info.fps_denominator = 1;
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.quality = 48;
    info.keyframe_granule_shift = 6;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder)
    {
        error = "the video encoder refuses the format";
        return out;
    }

    ogg_stream_state video, sound;
    ogg_stream_init(&video, kVideoSerial);
    ogg_stream_init(&sound, kSoundSerial);
    ogg_page page;
    ogg_packet packet;
    th_comment comment;
    th_comment_init(&comment);
    // The first header of each stream comes first in the file, on a page of its own.
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&video, &packet);
        if (first)
            while (ogg_stream_flush(&video, &page))
                Append(out, page);
        first = false;
    }
    th_comment_clear(&comment);

    const bool hasSound = !source.mSound.empty() && source.mChannels > 0;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_info_init(&vi);
    vorbis_comment_init(&vc);
    if (hasSound)
    {
        if (vorbis_encode_init_vbr(&vi, long(source.mChannels), long(source.mSampleRate), 0.4f) != 0)
        {
            error = "the sound encoder refuses the format";
            th_encode_free(encoder);
            return {};
        }
        vorbis_analysis_init(&dsp, &vi);
        vorbis_block_init(&dsp, &block);
        ogg_packet id, comments, code;
        vorbis_analysis_headerout(&dsp, &vc, &id, &comments, &code);
        ogg_stream_packetin(&sound, &id);
        while (ogg_stream_flush(&sound, &page))
            Append(out, page);
        ogg_stream_packetin(&sound, &comments);
        ogg_stream_packetin(&sound, &code);
    }
    while (ogg_stream_flush(&video, &page))
        Append(out, page);
    while (hasSound && ogg_stream_flush(&sound, &page))
        Append(out, page);

    std::vector<uint8_t> y, cb, cr;
    const int frameWidth = (source.mWidth + 15) & ~15;
    const int frameHeight = (source.mHeight + 15) & ~15;
    const size_t framesOfSound = hasSound ? source.mSound.size() / source.mChannels : 0;
    size_t soundDone = 0;
    for (size_t f = 0; f < source.mFrames.size(); ++f)
    {
        ToPlanes(source.mFrames[f], source.mWidth, source.mHeight, frameWidth, frameHeight, y, cb, cr);
        th_ycbcr_buffer planes = {{frameWidth, frameHeight, frameWidth, y.data()},
                                  {frameWidth / 2, frameHeight / 2, frameWidth / 2, cb.data()},
                                  {frameWidth / 2, frameHeight / 2, frameWidth / 2, cr.data()}};
        th_encode_ycbcr_in(encoder, planes);
        const int last = f + 1 == source.mFrames.size();
        while (th_encode_packetout(encoder, last, &packet) > 0)
            ogg_stream_packetin(&video, &packet);
        // Sound up to the end of this frame goes in beside it, so that the two interleave.
        const size_t soundEnd =
            last ? framesOfSound : std::min(framesOfSound, size_t(double(f + 1) * kFrameSeconds * source.mSampleRate));
        if (hasSound && soundEnd > soundDone)
        {
            const size_t count = soundEnd - soundDone;
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (size_t i = 0; i < count; ++i)
                for (uint32_t c = 0; c < source.mChannels; ++c)
                    buffer[c][i] = source.mSound[(soundDone + i) * source.mChannels + c];
            vorbis_analysis_wrote(&dsp, int(count));
            soundDone = soundEnd;
        }
        if (hasSound && last)
            vorbis_analysis_wrote(&dsp, 0);
        while (hasSound && vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet out_packet;
            while (vorbis_bitrate_flushpacket(&dsp, &out_packet))
                ogg_stream_packetin(&sound, &out_packet);
        }
        while (ogg_stream_pageout(&video, &page))
            Append(out, page);
        while (hasSound && ogg_stream_pageout(&sound, &page))
            Append(out, page);
    }
    while (ogg_stream_flush(&video, &page))
        Append(out, page);
    while (hasSound && ogg_stream_flush(&sound, &page))
        Append(out, page);

    if (hasSound)
    {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    ogg_stream_clear(&video);
    ogg_stream_clear(&sound);
    th_encode_free(encoder);
    return out;
}

} // namespace Video
