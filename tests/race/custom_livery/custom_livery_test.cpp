#include "data/game_tables.h"
#include "data/packed_player.h"
#include "game/settings/player_blocks.h"
#include "race/custom_livery/bike_livery.h"
#include "race/custom_livery/decal_compose.h"
#include "race/custom_livery/leathers_pattern.h"
#include "race/custom_livery/livery_manager.h"
#include "race/custom_livery/paint_pattern.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <tuple>

namespace
{
constexpr int kSide = 256;

LiveryDecals Empty()
{
    LiveryDecals decals;
    decals.Reset();
    return decals;
}

DecalLayer Red(eDecalType type)
{
    DecalLayer layer;
    layer.mGreen = layer.mBlue = 0;
    layer.SetType(type);
    return layer;
}

sLiveryImage Compose(const LiveryDecals& decals, const sDecalArt& art = {}, const LiveryDecals* personal = nullptr)
{
    sLiveryImage image(kSide, kSide);
    image.Fill(0, 0, 0, 255);
    ComposeDecals(image, {0, 0, float(kSide), float(kSide)}, decals, personal, art);
    return image;
}

int RedAt(const sLiveryImage& image, int x, int y)
{
    return image.At(x, y)[0];
}

/// Two glyphs: 'A' fills its cell, 'B' is blank; both advance a whole cell.
cLiveryArt TwoGlyphArt()
{
    constexpr int cell = 8;
    std::vector<uint8_t> coverage(size_t(cLiveryArt::kGlyphs) * cell * cell, 0), advances(cLiveryArt::kGlyphs, cell);
    std::memset(&coverage[size_t('A') * cell * cell], 255, cell * cell);
    cLiveryArt art;
    art.SetGlyphs(cell, std::move(coverage), std::move(advances));
    sPixelLogo logo{"logo_halves", true, sLiveryImage(2, 1)};
    logo.mImage.At(0, 0)[0] = 255, logo.mImage.At(0, 0)[3] = 255; // left red
    logo.mImage.At(1, 0)[2] = 255, logo.mImage.At(1, 0)[3] = 255; // right blue
    art.AddLogo(logo);
    return art;
}
} // namespace

// A 64 x 64 red layer in a 256 x 256 area: half a side is 32 texels, changed by each field as the layer's
// bytes say.
TEST(DecalCompose, EachTransformMovesTheShapeAsItsBytesSay)
{
    struct sCase
    {
        const char* mName;
        eDecalType mType;
        std::function<void(DecalLayer&)> mEdit;
        int mX, mY;
        bool mCovered;
    };
    const sCase cases[] = {
        {"square centre", eDecalType::Square, [](DecalLayer&) {}, 128, 128, true},
        {"square past its edge", eDecalType::Square, [](DecalLayer&) {}, 128 + 40, 128, false},
        {"square corner", eDecalType::Square, [](DecalLayer&) {}, 128 + 29, 128 + 29, true},
        {"circle misses the corner", eDecalType::Circle, [](DecalLayer&) {}, 128 + 29, 128 + 29, false},
        {"circle reaches its side", eDecalType::Circle, [](DecalLayer&) {}, 128 + 29, 128, true},
        {"position moves a quarter", eDecalType::Square, [](DecalLayer& l) { l.mPosX = 64; }, 128 + 64 + 28, 128, true},
        {"position leaves the centre", eDecalType::Square, [](DecalLayer& l) { l.mPosX = 64; }, 128, 128, false},
        {"position y moves down", eDecalType::Square, [](DecalLayer& l) { l.mPosY = -100; }, 128, 128 - 100, true},
        {"size x doubles", eDecalType::Square, [](DecalLayer& l) { l.mSizeX = 128; }, 128 + 60, 128, true},
        {"size y stays", eDecalType::Square, [](DecalLayer& l) { l.mSizeX = 128; }, 128, 128 + 40, false},
        {"an eighth turn reaches the diagonal", eDecalType::Square, [](DecalLayer& l) { l.mRotation = 32; }, 128 + 42,
         128, true},
        {"an eighth turn leaves the corner", eDecalType::Square, [](DecalLayer& l) { l.mRotation = 32; }, 128 + 29,
         128 + 29, false},
        {"skew x slides the bottom right", eDecalType::Square, [](DecalLayer& l) { l.mSkewX = 64; }, 128 + 42, 128 + 28,
         true},
        {"skew x slides the top left", eDecalType::Square, [](DecalLayer& l) { l.mSkewX = 64; }, 128 + 42, 128 - 28,
         false},
        {"triangle apex at the top", eDecalType::Triangle, [](DecalLayer&) {}, 128, 128 - 28, true},
        {"triangle narrow at the top", eDecalType::Triangle, [](DecalLayer&) {}, 128 + 20, 128 - 28, false},
        {"triangle wide at the bottom", eDecalType::Triangle, [](DecalLayer&) {}, 128 + 28, 128 + 28, true},
        {"flipped triangle wide at the top", eDecalType::Triangle,
         [](DecalLayer& l) { l.mTypeAndFlips |= DecalLayer::kFlipY; }, 128 + 28, 128 - 28, true},
        {"half circle high in the middle", eDecalType::HalfCircle, [](DecalLayer&) {}, 128, 128 - 28, true},
        {"half circle low at the side", eDecalType::HalfCircle, [](DecalLayer&) {}, 128 + 28, 128 + 28, true},
        {"half circle round at the top corner", eDecalType::HalfCircle, [](DecalLayer&) {}, 128 + 28, 128 - 28, false},
        {"an unknown type", eDecalType::Square, [](DecalLayer& l) { l.mTypeAndFlips = 9; }, 128, 128, false},
        {"a size below the least", eDecalType::Square, [](DecalLayer& l) { l.mSizeY = 8; }, 128, 128, false},
    };
    for (const sCase& c : cases)
    {
        LiveryDecals decals = Empty();
        decals.mLayers[0] = Red(c.mType);
        c.mEdit(decals.mLayers[0]);
        const sLiveryImage image = Compose(decals);
        EXPECT_EQ(RedAt(image, c.mX, c.mY) > 200, c.mCovered) << c.mName << ": " << RedAt(image, c.mX, c.mY);
    }
}

TEST(DecalCompose, EdgesAreAntialiasedAndLaterLayersLieOnTop)
{
    LiveryDecals decals = Empty();
    decals.mLayers[0] = Red(eDecalType::Circle);
    decals.mLayers[0].mSizeX = decals.mLayers[0].mSizeY = 201; // an edge that falls inside texels
    decals.mLayers[1] = Red(eDecalType::Square);
    decals.mLayers[1].mRed = 0, decals.mLayers[1].mBlue = 255, decals.mLayers[1].mSizeX = 20;
    const sLiveryImage image = Compose(decals);
    int partial = 0;
    for (int x = 128; x < kSide; ++x)
        partial += RedAt(image, x, 128) > 10 && RedAt(image, x, 128) < 245 ? 1 : 0;
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 2);
    EXPECT_EQ(image.At(128, 128)[2], 255);
    EXPECT_EQ(RedAt(image, 128, 128), 0);
}

TEST(DecalCompose, TextAndPixelLogosDrawFromTheArt)
{
    const cLiveryArt art = TwoGlyphArt();
    std::vector<sPixelLogo> mirrored;
    const sDecalArt decalArt = MakeDecalArt(art, {{"logo_halves", true}, {"logo_missing", true}}, mirrored);
    LiveryDecals decals = Empty();
    decals.mLayers[0] = Red(eDecalType::Text);
    CopyShortText8(decals.mLayers[0].mText, "AB");
    decals.mLayers[0].mSizeX = 128;
    sLiveryImage image = Compose(decals, decalArt);
    EXPECT_GT(RedAt(image, 128 - 32, 128), 200) << "the filled glyph on the left";
    EXPECT_LT(RedAt(image, 128 + 32, 128), 10) << "the blank glyph on the right";

    // The logo's left half is red, its right half blue; a mirrorable logo swaps them when flipped, one
    // that may not be mirrored keeps them.
    for (bool mirror : {true, false})
    {
        const sDecalArt flipArt = MakeDecalArt(art, {{"logo_halves", mirror}}, mirrored);
        decals = Empty();
        decals.mLayers[0].SetType(eDecalType::PixelLogo);
        decals.mLayers[0].mTypeAndFlips |= DecalLayer::kFlipX;
        image = Compose(decals, flipArt);
        EXPECT_EQ(RedAt(image, 128 - 24, 128) > 200, !mirror) << mirror;
        EXPECT_EQ(image.At(128 - 24, 128)[2] > 200, mirror) << mirror;
    }
    // A logo the art lacks and an index past the table draw nothing.
    for (uint8_t index : {1, 2, 200})
    {
        decals.mLayers[0].mLogo = index;
        image = Compose(decals, decalArt);
        EXPECT_EQ(image.At(128, 128)[0] + image.At(128, 128)[2], 0) << int(index);
    }
}

TEST(DecalCompose, PersonalLogoDrawsInsideItsLayerOneLevelDeep)
{
    LiveryDecals personal = Empty();
    personal.mLayers[0] = Red(eDecalType::Square);
    personal.mLayers[0].mSizeX = personal.mLayers[0].mSizeY = 128;
    personal.mLayers[0].mPosX = 64; // half the box wide, in its right half
    personal.mLayers[1].SetType(eDecalType::PersonalLogo);
    LiveryDecals decals = Empty();
    decals.mLayers[0].SetType(eDecalType::PersonalLogo);
    decals.mLayers[0].mSizeX = decals.mLayers[0].mSizeY = 128; // a box of 128 texels
    const sLiveryImage image = Compose(decals, {}, &personal);
    EXPECT_GT(RedAt(image, 128 + 40, 128), 200);
    EXPECT_LT(RedAt(image, 128 - 50, 128), 10);
    EXPECT_LT(RedAt(image, 128 + 80, 128), 10) << "scaled by its layer's box";
    // Without a personal logo the layer shows nothing.
    EXPECT_EQ(RedAt(Compose(decals), 128 + 40, 128), 0);
}

// Many seeded decal sets of every kind, transform and flip, over an opaque and a see-through ground, in
// an area that does not fill the image; each composed image goes to the visitor with its set's number.
template <typename Visit>
void ComposeSeededDecalSets(Visit&& visit)
{
    const cLiveryArt art = TwoGlyphArt();
    std::vector<sPixelLogo> mirrored;
    const sDecalArt decalArt = MakeDecalArt(art, {{"logo_halves", true}, {"logo_halves", false}}, mirrored);
    std::mt19937 random(28);
    const auto byte = [&] { return uint8_t(random() & 0xFF); };
    const auto layers = [&](LiveryDecals& decals) {
        for (DecalLayer& layer : decals.mLayers)
        {
            layer.mRed = byte(), layer.mGreen = byte(), layer.mBlue = byte();
            layer.mLogo = uint8_t(random() % 3);
            layer.mSizeX = uint8_t(DecalLayer::kMinSize + random() % 247);
            layer.mSizeY = uint8_t(DecalLayer::kMinSize + random() % 247);
            layer.mRotation = byte();
            layer.mSkewX = int8_t(byte()), layer.mSkewY = int8_t(byte());
            layer.mPosX = int8_t(byte()), layer.mPosY = int8_t(byte());
            layer.mTypeAndFlips = uint8_t((random() % kDecalTypes) | (byte() & 0xC0));
            CopyShortText8(layer.mText, random() % 2 ? "ABBA" : "BAB A");
        }
    };
    for (int set = 0; set < 48; ++set)
    {
        LiveryDecals decals, personal;
        layers(decals);
        layers(personal);
        sLiveryImage image(160, 120);
        image.Fill(20, 40, 60, set % 2 ? 255 : uint8_t(set * 5));
        const sDecalArea area{float(set % 7) * 3.0f - 9.0f, 10.0f, 100.0f + float(set), 90.0f};
        ComposeDecals(image, area, decals, &personal, decalArt);
        visit(image);
    }
}

uint64_t HashTexels(uint64_t hash, const std::vector<uint8_t>& texels)
{
    for (uint8_t byte : texels)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// The composed texels must stay exactly what they were when this was recorded, so that a faster
// compositor cannot shift a single byte.
TEST(DecalCompose, SeededDecalSetsComposeToTheRecordedTexels)
{
    uint64_t hash = 1469598103934665603ull;
    ComposeSeededDecalSets([&](const sLiveryImage& image) { hash = HashTexels(hash, image.mRgba); });
    EXPECT_EQ(hash, 5367752948877348375ull);
}

// The integer weights round a few bytes the other way from the float weights they replaced, never by
// more than one level: the listed bytes, moved by one level each, give back the float texels' hash.
TEST(DecalCompose, SeededDecalSetsStayWithinOneLevelOfTheFloatWeights)
{
    std::vector<uint8_t> texels;
    ComposeSeededDecalSets(
        [&](const sLiveryImage& image) { texels.insert(texels.end(), image.mRgba.begin(), image.mRgba.end()); });
    std::ifstream list(std::string(KORVAN_TEST_FIXTURES) + "/seeded_decal_sets_float_weights.txt");
    ASSERT_TRUE(list);
    std::string line;
    int64_t at = -1;
    int moved = 0;
    while (std::getline(list, line))
    {
        if (line.starts_with('#'))
            continue;
        std::istringstream numbers(line);
        for (int64_t step; numbers >> step; ++moved)
        {
            at += std::abs(step);
            ASSERT_LT(at, int64_t(texels.size()));
            const int level = texels[size_t(at)] + (step > 0 ? 1 : -1);
            ASSERT_TRUE(level >= 0 && level <= 255) << at;
            texels[size_t(at)] = uint8_t(level);
        }
    }
    EXPECT_EQ(moved, 3290);
    EXPECT_EQ(HashTexels(1469598103934665603ull, texels), 11371994474343510827ull);
}

TEST(CustomLivery, TheSameBytesGiveTheSamePixelsAndOnlyChangesRedraw)
{
    LiveryDecals decals = Empty();
    decals.mLayers[2] = Red(eDecalType::Triangle);
    decals.mLayers[2].mRotation = 77, decals.mLayers[2].mSkewY = -50;
    cCustomLiveryLogo menu, race;
    menu.Set(decals, nullptr);
    race.Set(decals, nullptr);
    EXPECT_TRUE(menu.Compose({}));
    EXPECT_TRUE(race.Compose({}));
    EXPECT_EQ(menu.Image().mRgba, race.Image().mRgba);
    menu.Set(decals, nullptr);
    EXPECT_FALSE(menu.Compose({}));
    decals.mLayers[2].mPosX = 3;
    menu.Set(decals, nullptr);
    EXPECT_TRUE(menu.Compose({}));
    EXPECT_EQ(menu.Version(), 2u);
    EXPECT_NE(menu.Image().mRgba, race.Image().mRgba);

    cCustomLiveryManager manager;
    manager.AddLogo(&menu, "Bike");
    EXPECT_EQ(manager.FindLogo("Bike"), &menu);
    EXPECT_EQ(manager.Refresh(), 0);
    menu.Set(Empty(), nullptr);
    EXPECT_EQ(manager.Refresh(), 1);
    manager.RemoveLogo(&menu);
    EXPECT_EQ(manager.FindLogo("Bike"), nullptr);
}

TEST(CustomLivery, BikePaintTakesTheBaseColourAndStampsTheLogosOnBothSides)
{
    CustomLiveryEntry livery;
    livery.Reset();
    livery.mStyle = 0;
    livery.mBaseColour = {200, 20, 20, 255};
    livery.mDecals.mLayers[0].SetType(eDecalType::Square);
    livery.mDecals.mLayers[0].mSizeX = livery.mDecals.mLayers[0].mSizeY = 255;
    livery.mDecals.mLayers[0].mRed = 0, livery.mDecals.mLayers[0].mGreen = 255, livery.mDecals.mLayers[0].mBlue = 0;
    cCustomBikePaint paint;
    paint.Set(livery, 7, nullptr, DefaultLogoPlacements());
    ASSERT_TRUE(paint.Compose({}));
    const sLiveryImage& image = paint.Image();
    ASSERT_EQ(image.mWidth, kSide);
    for (const sLogoPlacement& at : DefaultLogoPlacements())
        EXPECT_EQ(image.At(at.mX, at.mY)[1], 255) << at.mX;
    // The bare fairing away from the stamps, the stripes and the panels takes the base colour.
    EXPECT_EQ(image.At(100, 200)[0], 200);
    EXPECT_EQ(image.At(100, 200)[1], 20);
    EXPECT_FALSE(paint.Compose({}));
}

TEST(LiveryArt, TheFileReadsBackAndDamageIsRefused)
{
    const cLiveryArt art = TwoGlyphArt();
    const std::vector<uint8_t> bytes = art.Write();
    cLiveryArt read;
    ASSERT_TRUE(read.Read(bytes));
    EXPECT_EQ(read.GlyphCell(), 8);
    EXPECT_EQ(read.Coverage('A', 3, 3), 255);
    ASSERT_NE(read.FindLogo("logo_halves"), nullptr);
    EXPECT_EQ(read.FindLogo("logo_halves")->mImage.mRgba, art.FindLogo("logo_halves")->mImage.mRgba);
    for (size_t cut : {size_t(0), size_t(11), bytes.size() / 2, bytes.size() - 1})
    {
        cLiveryArt damaged;
        EXPECT_FALSE(damaged.Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)))) << cut;
        EXPECT_FALSE(damaged.HasGlyphs());
    }
    std::vector<uint8_t> huge = bytes;
    huge[8] = 200; // a glyph cell past the largest
    EXPECT_FALSE(read.Read(huge));
}

TEST(CustomLivery, TheReplayRecordKeepsEveryByteOfTheCustomRecords)
{
    PlayerGameData& from = CompetitorBlock(0);
    PlayerGameData& to = CompetitorBlock(1);
    from.mCustomLook.Reset();
    from.mCustomLook.mFront.mLayers[3] = Red(eDecalType::HalfCircle);
    from.mCustomLook.mHelmetColour = {1, 2, 3, 4};
    from.mCustomBikeRecord.Reset();
    from.mCustomBikeRecord.mPaint.mStyle = 0;
    from.mCustomBikeRecord.mFittedParts[5] = 1234;
    from.mCustomPersonalLogo = Empty();
    CopyShortText8(from.mCustomPersonalLogo.mLayers[7].mText, "\xC5sa");
    sPackedPlayer record;
    PackPlayerGameData(from, record);
    ASSERT_TRUE(AssignPlayerGameData(to, record));
    EXPECT_EQ(std::memcmp(&to.mCustomLook, &from.mCustomLook, sizeof(RiderAppearance)), 0);
    EXPECT_EQ(std::memcmp(&to.mCustomBikeRecord, &from.mCustomBikeRecord, sizeof(BikeCustomisation)), 0);
    EXPECT_EQ(std::memcmp(&to.mCustomPersonalLogo, &from.mCustomPersonalLogo, sizeof(LiveryDecals)), 0);
}

TEST(CustomLivery, CustomLeathersPaintTheLeathersAndHelmetBlocks)
{
    RiderAppearance look;
    look.Reset();
    look.mBaseColour = {10, 200, 30, 255};
    look.mHelmetColour = {250, 5, 120, 255};
    sLiveryImage leathers;
    ComposeCustomLeathers(look, 7, nullptr, leathers);
    ASSERT_EQ(leathers.mWidth, 128);
    const uint8_t* body = leathers.At(3, 3);                    // the first block
    const uint8_t* helmet = leathers.At(3, kLeathersBlock + 3); // the fifth: second row, first column
    EXPECT_EQ(body[0], 10);
    EXPECT_EQ(body[1], 200);
    EXPECT_EQ(helmet[0], 250);
    EXPECT_EQ(helmet[2], 120);
    EXPECT_EQ(leathers.At(kLeathersRearLogoLeft + 8, kLeathersLogoTop + 28)[1], 200) << "an empty logo area";
    int white = 0;
    for (int y = 0; y < kLeathersNumberSide; ++y)
        for (int x = kLeathersNumberLeft; x < kLeathersNumberLeft + kLeathersNumberSide; ++x)
            white += leathers.At(x, y)[0] > 230 && leathers.At(x, y)[2] > 230 ? 1 : 0;
    EXPECT_GT(white, kLeathersNumberSide * kLeathersNumberSide / 4) << "the number board";
}

// A worn helmet other than the painted one comes in its rider's colours, from the table of the look's kind;
// an index from a damaged record past the table wears the painted helmet.
TEST(CustomLivery, ChosenHelmetsPaintTheHelmetBlocksFromTheirTable)
{
    const auto helmet = [](int colour, int stripe) {
        auto h = std::make_unique<HelmetData>();
        h->mColour = colour;
        h->mStripe = stripe;
        return h;
    };
    sGameTables& tables = GameTables();
    tables.mRacerHelmets.push_back(helmet(0, 0));
    tables.mRacerHelmets.push_back(helmet(0x102030, 0x405060));
    tables.mFighterHelmets.push_back(helmet(0, 0));
    tables.mFighterHelmets.push_back(helmet(0x0A0B0C, 0));
    RiderAppearance look;
    look.Reset();
    look.mHelmetColour = {250, 5, 120, 255};
    const auto shell = [&] {
        sLiveryImage leathers;
        ComposeCustomLeathers(look, 7, nullptr, leathers);
        const uint8_t* p = leathers.At(3, kLeathersBlock + 3);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    look.mRacerHelmet = 1;
    EXPECT_EQ(shell(), (std::array<int, 3>{16, 32, 48}));
    EXPECT_EQ(HelmetPaintsOf(look).mStripe[0], float(0x40) / 255.0f);
    look.mLookKind = eLookKind::StreetFighter; // the fighter's own index, 0: the painted helmet
    EXPECT_EQ(shell(), (std::array<int, 3>{250, 5, 120}));
    look.mFighterHelmet = 1;
    EXPECT_EQ(shell(), (std::array<int, 3>{10, 11, 12}));
    look.mFighterHelmet = 2;
    EXPECT_EQ(shell(), (std::array<int, 3>{250, 5, 120}));
    look.mFighterHelmet = -3;
    EXPECT_EQ(shell(), (std::array<int, 3>{250, 5, 120}));
    ClearGameTables();
}

// The front and rear logos land on their own areas of the leathers, and a layer reaching past its area
// leaves the next one alone.
TEST(CustomLivery, CustomLeathersCarryTheFrontAndRearLogosInTheirAreas)
{
    RiderAppearance look;
    look.Reset();
    look.mBaseColour = {10, 200, 30, 255};
    look.mFront.Reset();
    look.mRear.Reset();
    DecalLayer square = Red(eDecalType::Square);
    square.mSizeX = square.mSizeY = 255;
    square.mPosX = 127; // its right half far past the area's edge
    look.mFront.mLayers[0] = square;
    sLiveryImage leathers;
    ComposeCustomLeathers(look, 7, nullptr, leathers);
    const uint8_t* front =
        leathers.At(kLeathersFrontLogoLeft + kLeathersLogoSide - 4, kLeathersLogoTop + kLeathersLogoSide / 2);
    const uint8_t* rear = leathers.At(kLeathersRearLogoLeft + 2, kLeathersLogoTop + kLeathersLogoSide / 2);
    EXPECT_EQ(front[0], 255);
    EXPECT_EQ(front[1], 0);
    EXPECT_EQ(rear[0], 10);
    EXPECT_EQ(rear[1], 200);

    look.mRear.mLayers[0] = Red(eDecalType::Circle);
    ComposeCustomLeathers(look, 7, nullptr, leathers);
    EXPECT_EQ(leathers.At(kLeathersRearLogoLeft + kLeathersLogoSide / 2, kLeathersLogoTop + kLeathersLogoSide / 2)[0],
              255);
    EXPECT_EQ(leathers.At(3, 3)[1], 200) << "the palette as before";
}

// A "1" is ink at its glyph's right edge. The game's cameras mirror x: seen from the bike's +x side (the
// sheet's left half) the nose lies to the left, at smaller v; from the other side to the right. So on each
// fairing panel the "1" must stand on the side that makes the number read the right way round.
TEST(PaintPattern, TheNumberReadsTheRightWayRoundOnBothSidesOfTheFairing)
{
    sLiveryImage image(256, 256);
    image.Fill(255, 255, 255, 255);
    PaintNumberPanels(image, 1);
    const auto inkV = [&](int u0, int u1) {
        double sum = 0;
        int count = 0;
        for (int y = 40; y < 100; ++y)
            for (int x = u0; x < u1; ++x)
                if (image.At(x, y)[0] < 60)
                    sum += y + 0.5, ++count;
        EXPECT_GT(count, 20);
        return sum / std::max(count, 1);
    };
    const double panelV = 0.273 * 256;
    EXPECT_GT(inkV(40, 100), panelV) << "the +x side: the glyph's right towards the tail";
    EXPECT_LT(inkV(156, 216), panelV) << "the -x side: the glyph's right towards the nose";
}

// On white paint a white panel would vanish: each panel's rim is dark, between the digits and the paint,
// across the bike and along it.
TEST(PaintPattern, AWhitePanelStandsOutOnWhitePaint)
{
    sLiveryImage image(256, 256);
    image.Fill(255, 255, 255, 255);
    PaintNumberPanels(image, 88);
    const struct
    {
        int mU, mV, mHalfU, mHalfV;
    } panels[] = {{69, 69, 20, 17}, {186, 69, 20, 17}, {76, 220, 15, 15}, {179, 220, 15, 15}};
    for (const auto& p : panels)
        for (const auto& [du, dv, from, to] :
             {std::tuple{1, 0, 14, p.mHalfU + 3}, std::tuple{-1, 0, 14, p.mHalfU + 3},
              std::tuple{0, 1, p.mHalfV - 2, p.mHalfV + 3}, std::tuple{0, -1, p.mHalfV - 2, p.mHalfV + 3}})
        {
            SCOPED_TRACE(testing::Message() << "panel at " << p.mU << ", " << p.mV << " towards " << du << ", " << dv);
            int darkest = 255;
            for (int step = from; step <= to; ++step)
                darkest = std::min<int>(darkest, image.At(p.mU + du * step, p.mV + dv * step)[0]);
            EXPECT_LT(darkest, 110) << "a dark rim";
            EXPECT_EQ(image.At(p.mU + du * (to + 2), p.mV + dv * (to + 2))[0], 255) << "the paint beyond it";
        }
}

// Both bike shapes carry head lamps on the nose up to v 0.20 and vents behind the front wheel from v 0.35
// (championship) and 0.42 (street), at the side's middle height (u about 0.23-0.30 and 0.70-0.77). The
// number panels, with the widest number, and the default logo stamps stay off both.
TEST(PaintPattern, TheNumbersAndLogosLieClearOfTheLampsAndVents)
{
    sLiveryImage sheet(kLogoSheetSize, kLogoSheetSize);
    sheet.Fill(0, 255, 0, 255);
    for (int number : {1, 88, 100})
    {
        SCOPED_TRACE(number);
        sLiveryImage image(256, 256);
        image.Fill(255, 0, 255, 255);
        PaintNumberPanels(image, number);
        for (const sLogoPlacement& at : DefaultLogoPlacements())
            StampLogoSheet(image, sheet, at);
        int panel = 0, stamped = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x)
            {
                const uint8_t* p = image.At(x, y);
                if (p[0] == 255 && p[1] == 0 && p[2] == 255)
                    continue;
                const float u = (float(x) + 0.5f) / 256.0f, v = (float(y) + 0.5f) / 256.0f;
                const float side = std::min(std::fabs(u - 0.265f), std::fabs(u - 0.735f));
                const bool logo = p[1] > 200 && p[0] < 60;
                (logo ? stamped : panel) += 1;
                EXPECT_FALSE(v < 0.20f) << (logo ? "a logo" : "the panel") << " on the lamps at " << x << ", " << y;
                EXPECT_FALSE(v >= 0.345f && side < 0.04f)
                    << (logo ? "a logo" : "the panel") << " on the vents at " << x << ", " << y;
            }
        EXPECT_GT(panel, 1000);
        EXPECT_GT(stamped, 1000);
    }
}
