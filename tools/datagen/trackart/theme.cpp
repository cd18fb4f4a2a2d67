#include "trackart/theme.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace TrackArt
{

namespace
{
struct sLine
{
    int mNumber = 0;
    std::vector<std::string> mWords;
};

class cThemeReader
{
public:
    cThemeReader(cBuildContext& context, const std::string& source, const std::string& text)
        : mContext(context), mSource(source)
    {
        std::istringstream in(text);
        std::string line;
        int number = 0;
        while (std::getline(in, line))
        {
            ++number;
            // A comment is a '#' that starts the line or stands as a word of its own; colours are #rrggbb.
            for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1))
                if ((hash == 0 || line[hash - 1] == ' ') && (hash + 1 == line.size() || line[hash + 1] == ' '))
                {
                    line.resize(hash);
                    break;
                }
            std::istringstream words(line);
            sLine parsed{number, {}};
            std::string word;
            while (words >> word)
                parsed.mWords.push_back(word);
            if (parsed.mWords.empty())
                continue;
            const std::string key = parsed.mWords.front();
            parsed.mWords.erase(parsed.mWords.begin());
            if (mLines.count(key))
                Fault(number, "'" + key + "' is given twice");
            mLines[key] = std::move(parsed);
        }
    }

    void Fault(int line, const std::string& reason)
    {
        mContext.Fault(mSource, line, reason);
        mOk = false;
    }

    const sLine* Line(const std::string& key)
    {
        auto it = mLines.find(key);
        if (it == mLines.end())
        {
            Fault(0, "'" + key + "' is missing");
            return nullptr;
        }
        mUsed[key] = true;
        return &it->second;
    }

    bool ParseColour(const sLine& line, size_t at, sColour& out)
    {
        if (at >= line.mWords.size())
        {
            Fault(line.mNumber, "a colour is missing");
            return false;
        }
        const std::string& word = line.mWords[at];
        char* end = nullptr;
        const unsigned long value = word.size() == 7 && word[0] == '#' ? std::strtoul(word.c_str() + 1, &end, 16) : 0;
        if (!end || *end)
        {
            Fault(line.mNumber, "'" + word + "' is not a colour of the form #rrggbb");
            return false;
        }
        out = {float((value >> 16) & 255) / 255.0f, float((value >> 8) & 255) / 255.0f, float(value & 255) / 255.0f};
        return true;
    }

    void Colour(const std::string& key, sColour& out)
    {
        if (const sLine* line = Line(key))
            ParseColour(*line, 0, out);
    }

    void Colours(const std::string& key, std::vector<sColour>& out)
    {
        const sLine* line = Line(key);
        if (!line)
            return;
        out.resize(line->mWords.size());
        for (size_t i = 0; i < out.size(); ++i)
            ParseColour(*line, i, out[i]);
        if (out.empty())
            Fault(line->mNumber, "'" + key + "' needs at least one colour");
    }

    void Number(const std::string& key, float low, float high, float& out)
    {
        const sLine* line = Line(key);
        if (!line)
            return;
        char* end = nullptr;
        const float value = line->mWords.size() == 1 ? std::strtof(line->mWords[0].c_str(), &end) : 0.0f;
        if (!end || *end || value < low || value > high)
        {
            std::ostringstream reason;
            reason << "'" << key << "' needs one number from " << low << " to " << high;
            Fault(line->mNumber, reason.str());
            return;
        }
        out = value;
    }

    void Vector(const std::string& key, std::array<float, 3>& out)
    {
        const sLine* line = Line(key);
        if (!line)
            return;
        bool ok = line->mWords.size() == 3;
        for (size_t i = 0; ok && i < 3; ++i)
        {
            char* end = nullptr;
            out[i] = std::strtof(line->mWords[i].c_str(), &end);
            ok = end && !*end;
        }
        if (!ok)
            Fault(line->mNumber, "'" + key + "' needs three numbers");
    }

    void Words(const std::string& key, std::vector<std::string>& out)
    {
        if (const sLine* line = Line(key))
            out = line->mWords;
    }

    std::string Word(const std::string& key, const std::vector<std::string>& allowed)
    {
        const sLine* line = Line(key);
        if (!line)
            return {};
        for (const std::string& a : allowed)
            if (line->mWords.size() == 1 && line->mWords[0] == a)
                return a;
        std::string list;
        for (const std::string& a : allowed)
            list += (list.empty() ? "" : ", ") + a;
        Fault(line->mNumber, "'" + key + "' must be one of " + list);
        return {};
    }

    void CheckAllUsed()
    {
        for (const auto& [key, line] : mLines)
            if (!mUsed.count(key))
                Fault(line.mNumber, "unknown setting '" + key + "'");
    }

    bool Ok() const { return mOk; }

private:
    cBuildContext& mContext;
    std::string mSource;
    std::map<std::string, sLine> mLines;
    std::map<std::string, bool> mUsed;
    bool mOk = true;
};
} // namespace

std::vector<std::string> ThemeNames()
{
    return {"parkland", "desert", "alpine", "coastal", "forest", "city", "harbour", "oldtown"};
}

std::string ThemeSource(const std::string& name)
{
    return "themes/" + name + ".theme";
}

bool ParseTheme(cBuildContext& context, const std::string& source, const std::string& text, sTheme& theme)
{
    cThemeReader in(context, source, text);
    std::vector<std::string> name;
    in.Words("name", name);
    theme.mName = name.empty() ? std::string() : name[0];
    in.Colour("grass", theme.mGrass);
    in.Colour("grass_dry", theme.mGrassDry);
    in.Colour("ground", theme.mGround);
    in.Colour("ground_far", theme.mGroundFar);
    in.Colour("rock", theme.mRock);
    in.Colour("asphalt", theme.mAsphalt);
    in.Colour("gravel", theme.mGravel);
    in.Colour("sand", theme.mSand);
    in.Colour("concrete", theme.mConcrete);
    in.Number("mow_stripes", 0.0f, 1.0f, theme.mMowStripes);
    in.Colour("sky_top", theme.mSkyTop);
    in.Colour("sky_horizon", theme.mSkyHorizon);
    in.Colour("cloud", theme.mCloud);
    in.Number("cloud_cover", 0.0f, 1.0f, theme.mCloudCover);
    in.Colour("sun", theme.mSun);
    in.Colour("ambient", theme.mAmbient);
    in.Colour("specular", theme.mSpecular);
    in.Vector("sun_direction", theme.mSunDirection);
    in.Colour("haze", theme.mHaze);
    in.Number("haze_density", 0.0f, 0.01f, theme.mHazeDensity);
    const auto kind = [](const std::string& tree) {
        return tree == "conifer" ? eTreeKind::Conifer
               : tree == "palm"  ? eTreeKind::Palm
               : tree == "birch" ? eTreeKind::Birch
                                 : eTreeKind::Broadleaf;
    };
    const std::vector<std::string> kinds{"broadleaf", "conifer", "palm", "birch"};
    theme.mTree = kind(in.Word("tree", kinds));
    const std::string second = in.Word("second_tree", kinds);
    theme.mSecondTree = second.empty() ? theme.mTree : kind(second);
    in.Number("second_tree_share", 0.0f, 1.0f, theme.mSecondTreeShare);
    in.Colour("foliage", theme.mFoliage);
    in.Colour("foliage_dark", theme.mFoliageDark);
    in.Colour("trunk", theme.mTrunk);
    in.Number("tree_density", 0.0f, 1.0f, theme.mTreeDensity);
    in.Number("tuft_density", 0.0f, 1.0f, theme.mTuftDensity);
    in.Number("rock_density", 0.0f, 1.0f, theme.mRockDensity);
    in.Number("hills", 0.0f, 400.0f, theme.mHills);
    in.Number("snow_line", 0.0f, 2000.0f, theme.mSnowLine);
    theme.mWater = in.Word("water", {"yes", "no"}) == "yes";
    const std::string feature = in.Word("land_feature", {"none", "farms", "cacti", "dunes"});
    theme.mFeature = feature == "farms"   ? eLandFeature::Farms
                     : feature == "cacti" ? eLandFeature::Cacti
                     : feature == "dunes" ? eLandFeature::Dunes
                                          : eLandFeature::None;
    in.Colour("water_colour", theme.mWater1);
    in.Colour("water_deep", theme.mWater2);
    in.Colours("facades", theme.mFacades);
    in.Colour("roof", theme.mRoof);
    in.Words("brands", theme.mBrands);
    for (std::string& brand : theme.mBrands)
        for (char& c : brand)
            if (c == '_')
                c = ' ';
    if (theme.mBrands.size() < 4)
        in.Fault(0, "'brands' needs at least four names");
    in.CheckAllUsed();
    return in.Ok();
}

sTheme RainyTheme(const sTheme& theme)
{
    const auto mix = [](const sColour& a, const sColour& b, float t) {
        return sColour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
    };
    const auto scale = [](const sColour& c, float s) { return sColour{c.r * s, c.g * s, c.b * s}; };
    const sColour grey{0.55f, 0.57f, 0.6f};
    sTheme rain = theme;
    rain.mName = theme.mName + "_rain";
    rain.mSkyTop = mix(theme.mSkyTop, scale(grey, 0.8f), 0.85f);
    rain.mSkyHorizon = mix(theme.mSkyHorizon, grey, 0.8f);
    rain.mCloud = scale(grey, 1.1f);
    rain.mCloudCover = 0.97f;
    rain.mSun = scale(mix(theme.mSun, grey, 0.5f), 0.5f);
    rain.mAmbient = mix(theme.mAmbient, grey, 0.4f);
    rain.mSpecular = scale(theme.mSpecular, 0.7f);
    rain.mHaze = mix(theme.mHaze, grey, 0.7f);
    rain.mHazeDensity = theme.mHazeDensity * 2.2f;
    rain.mAsphalt = scale(theme.mAsphalt, 0.72f);
    rain.mGrass = scale(theme.mGrass, 0.85f);
    rain.mGrassDry = scale(theme.mGrassDry, 0.85f);
    rain.mConcrete = scale(theme.mConcrete, 0.8f);
    rain.mGravel = scale(theme.mGravel, 0.8f);
    return rain;
}

const sTheme* FindTheme(cBuildContext& context, const std::string& name)
{
    struct sSlot
    {
        std::once_flag mOnce;
        bool mOk = false;
        sTheme mTheme;
    };
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<sSlot>> slots;
    sSlot* slot = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        std::unique_ptr<sSlot>& s = slots[context.Assets().string() + "|" + name];
        if (!s)
            s = std::make_unique<sSlot>();
        slot = s.get();
    }
    std::call_once(slot->mOnce, [&] {
        const std::string source = ThemeSource(name);
        const std::string* text = context.Read(source);
        if (!text)
            return;
        slot->mOk = ParseTheme(context, source, *text, slot->mTheme);
        if (slot->mOk && slot->mTheme.mName != name)
        {
            context.Fault(source, 0, "the theme calls itself '" + slot->mTheme.mName + "'");
            slot->mOk = false;
        }
    });
    return slot->mOk ? &slot->mTheme : nullptr;
}

} // namespace TrackArt
