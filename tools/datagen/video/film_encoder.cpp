#include "video/film_encoder.h"

#include "music/vorbis_stream.h"

#include <algorithm>
#include <cmath>
#include <theora/theoraenc.h>

namespace
{

struct sTimedPage
{
    double mTime;
    int mStream; ///< 0 pictures, 1 sound: pictures first on a tie
    std::vector<uint8_t> mBytes;
};

uint8_t Clamp(double value)
{
    // As lround within the range: every value here lies well above the one where adding a half rounds up.
    return value <= 0.0 ? 0 : value >= 255.0 ? 255 : static_cast<uint8_t>(value + 0.5);
}

/// Each channel's share of a sum, per byte value: the very terms of the sums below, looked up.
struct sChannelTerms
{
    double mY[3][256];
    double mQuarter[256]; ///< A quarter of the channel, for the colour planes' two by two average
};

const sChannelTerms& ChannelTerms()
{
    static const sChannelTerms terms = [] {
        sChannelTerms t{};
        constexpr double kY[3] = {65.481, 128.553, 24.966};
        for (int v = 0; v < 256; ++v)
        {
            for (int c = 0; c < 3; ++c)
                t.mY[c][v] = kY[c] * (v / 255.0);
            t.mQuarter[v] = (v / 255.0) / 4.0;
        }
        return t;
    }();
    return terms;
}

/// Studio-range BT.601 with the colour planes at half size.
void ToYCbCr(const sPicture& picture, std::vector<uint8_t>& y, std::vector<uint8_t>& cb, std::vector<uint8_t>& cr)
{
    const int w = picture.mWidth;
    const int h = picture.mHeight;
    const sChannelTerms& terms = ChannelTerms();
    y.resize(static_cast<size_t>(w) * h);
    cb.resize(static_cast<size_t>(w / 2) * (h / 2));
    cr.resize(cb.size());
    auto at = [&](int px, int py, int c) { return picture.mRgb[(static_cast<size_t>(py) * w + px) * 3 + c]; };
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            y[static_cast<size_t>(py) * w + px] =
                Clamp(16.0 + terms.mY[0][at(px, py, 0)] + terms.mY[1][at(px, py, 1)] + terms.mY[2][at(px, py, 2)]);
    for (int py = 0; py < h / 2; ++py)
        for (int px = 0; px < w / 2; ++px)
        {
            double r = 0.0, g = 0.0, b = 0.0;
            for (int k = 0; k < 4; ++k)
            {
                r += terms.mQuarter[at(2 * px + (k & 1), 2 * py + (k >> 1), 0)];
                g += terms.mQuarter[at(2 * px + (k & 1), 2 * py + (k >> 1), 1)];
                b += terms.mQuarter[at(2 * px + (k & 1), 2 * py + (k >> 1), 2)];
            }
            const size_t i = static_cast<size_t>(py) * (w / 2) + px;
            cb[i] = Clamp(128.0 - 37.797 * r - 74.203 * g + 112.0 * b);
            cr[i] = Clamp(128.0 + 112.0 * r - 93.786 * g - 18.214 * b);
        }
}

} // namespace

std::vector<uint8_t> EncodeFilm(int width, int height, int fps, int frames,
                                const std::function<void(int, sPicture&)>& draw, const sStereo& sound, bool quick)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(width);
    info.frame_height = static_cast<ogg_uint32_t>(height);
    info.pic_width = info.frame_width;
    info.pic_height = info.frame_height;
    info.fps_numerator = static_cast<ogg_uint32_t>(fps);
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_ITU_REC_470BG;
    info.pixel_fmt = TH_PF_420;
    info.quality = 44;
    info.target_bitrate = 0;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (quick)
    {
        int level = 0;
        if (th_encode_ctl(encoder, TH_ENCCTL_GET_SPLEVEL_MAX, &level, sizeof level) == 0)
            th_encode_ctl(encoder, TH_ENCCTL_SET_SPLEVEL, &level, sizeof level);
    }
    th_comment comment;
    th_comment_init(&comment);

    ogg_stream_state pictures;
    ogg_stream_init(&pictures, 0x4b565631);
    cVorbisStream voice(sound.mRate, 0.2f, 0x4b564132);

    std::vector<uint8_t> out;
    ogg_packet packet;
    ogg_page page;
    // Headers: each stream's first packet alone on its first page, pictures first; then the other headers.
    th_encode_flushheader(encoder, &comment, &packet);
    ogg_stream_packetin(&pictures, &packet);
    while (ogg_stream_flush(&pictures, &page))
        AppendPage(out, page);
    std::vector<uint8_t> soundHeaders;
    voice.WriteHeaders(soundHeaders); // Its first page holds only the first packet
    const size_t firstSoundPage = 27 + soundHeaders[26] + [&] {
        size_t body = 0;
        for (int s = 0; s < soundHeaders[26]; ++s)
            body += soundHeaders[27 + s];
        return body;
    }();
    out.insert(out.end(), soundHeaders.begin(), soundHeaders.begin() + static_cast<long>(firstSoundPage));
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
        ogg_stream_packetin(&pictures, &packet);
    while (ogg_stream_flush(&pictures, &page))
        AppendPage(out, page);
    out.insert(out.end(), soundHeaders.begin() + static_cast<long>(firstSoundPage), soundHeaders.end());

    std::vector<sTimedPage> pages;
    sPicture picture;
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mRgb.assign(static_cast<size_t>(width) * height * 3, 0);
    std::vector<uint8_t> y, cb, cr;
    double pictureTime = 0.0;
    for (int frame = 0; frame < frames; ++frame)
    {
        draw(frame, picture);
        ToYCbCr(picture, y, cb, cr);
        th_ycbcr_buffer planes;
        planes[0] = {width, height, width, y.data()};
        planes[1] = {width / 2, height / 2, width / 2, cb.data()};
        planes[2] = {width / 2, height / 2, width / 2, cr.data()};
        th_encode_ycbcr_in(encoder, planes);
        while (th_encode_packetout(encoder, frame + 1 == frames, &packet) > 0)
            ogg_stream_packetin(&pictures, &packet);
        while (frame + 1 == frames ? ogg_stream_flush(&pictures, &page) : ogg_stream_pageout(&pictures, &page))
        {
            if (ogg_page_granulepos(&page) >= 0)
                pictureTime = th_granule_time(encoder, ogg_page_granulepos(&page));
            sTimedPage timed{pictureTime, 0, {}};
            AppendPage(timed.mBytes, page);
            pages.push_back(std::move(timed));
        }
    }
    voice.Feed(sound, 0, sound.mLeft.size());
    voice.Finish();
    for (;;)
    {
        sTimedPage timed{0.0, 1, {}};
        if (!voice.NextPage(timed.mBytes, timed.mTime, true))
            break;
        pages.push_back(std::move(timed));
    }
    std::stable_sort(pages.begin(), pages.end(), [](const sTimedPage& a, const sTimedPage& b) {
        return a.mTime < b.mTime || (a.mTime == b.mTime && a.mStream < b.mStream);
    });
    for (const sTimedPage& timed : pages)
        out.insert(out.end(), timed.mBytes.begin(), timed.mBytes.end());

    ogg_stream_clear(&pictures);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    return out;
}

sStereo FilmSilence(float seconds)
{
    sStereo silence;
    silence.mRate = 22050;
    silence.mLeft.assign(size_t(std::max(seconds, 0.0f) * float(silence.mRate)), 0.0f);
    silence.mRight = silence.mLeft;
    return silence;
}
