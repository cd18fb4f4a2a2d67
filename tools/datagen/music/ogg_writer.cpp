#include "music/ogg_writer.h"

#include "music/vorbis_stream.h"

std::vector<uint8_t> EncodeVorbis(const sStereo& sound, float quality)
{
    std::vector<uint8_t> out;
    cVorbisStream stream(sound.mRate, quality, 0x4b564d55);
    stream.WriteHeaders(out);
    stream.Feed(sound, 0, sound.mLeft.size());
    stream.Finish();
    stream.Drain(out, true);
    return out;
}
