#include "data/livery_records.h"

#include <algorithm>
#include <cstring>

const char* DecalLayer::GetText() const
{
    static char text[sizeof mText + 1];
    std::memcpy(text, mText, sizeof mText);
    text[sizeof mText] = '\0';
    return text;
}

int CopyShortText8(char (&layerText)[8], const char* text)
{
    int count = 0;
    for (; text && count < 8 && text[count]; ++count)
        layerText[count] = text[count];
    for (int i = count; i < 8; ++i)
        layerText[i] = '\0';
    return count;
}

void LiveryDecals::Reset()
{
    for (DecalLayer& layer : mLayers)
    {
        layer = DecalLayer{};
        CopyShortText8(layer.mText, "Korvan");
    }
}

void CustomLiveryEntry::Reset()
{
    mStyle = 1;
    mBaseColour = {100, 100, 100, 255};
    mDecals.Reset();
}

void LiveryDesign::Reset()
{
    mLook = 0;
    mLookKind = eLookKind::ChampionshipRider;
    mRacerHelmet = 0;
    mFighterHelmet = 0;
    mBaseColour = {0, 130, 195, 255};
    mHelmetColour = {255, 255, 255, 255};
    mFront.Reset();
    mRear.Reset();
}

void BikeCustomisation::Reset()
{
    *this = BikeCustomisation{};
    mPaint.Reset();
}

void CustomRiderBlock::Init(const char* name)
{
    CopySavedText(mDisplayName, name ? name : "");
    CopySavedText(mEditName, name ? name : "");
    mPersonalLogo.Reset();
    mChampionshipLook.Reset();
    mStreetLook.Reset();
}

void CopySavedText(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    if (!text || size == 0)
        return;
    size_t length = std::min(std::strlen(text), size - 1);
    // Never leave half of a multi-byte character at the cut.
    if (length < std::strlen(text))
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(field, text, length);
}
