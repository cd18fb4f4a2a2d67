#include "music/tune.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace
{

bool ParseFloat(const std::string& text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

bool ParseInt(const std::string& text, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    value = static_cast<int>(parsed);
    return !text.empty() && end == text.c_str() + text.size() && parsed >= 0 && parsed < 100000;
}

/// "C4" is 60; sharps and flats follow the letter.
bool ParsePitch(const std::string& text, float& pitch)
{
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (text.size() < 2 || !kLetters.count(text[0]))
        return false;
    int semitone = kLetters.at(text[0]);
    size_t at = 1;
    if (text[at] == '#' || text[at] == 'b')
        semitone += text[at++] == '#' ? 1 : -1;
    int octave = 0;
    if (at >= text.size() || !ParseInt(text.substr(at), octave) || octave > 9)
        return false;
    pitch = static_cast<float>(12 * (octave + 1) + semitone);
    return true;
}

bool ParseWave(const std::string& text, eWave& wave)
{
    static const std::map<std::string, eWave> kWaves = {
        {"sine", eWave::Sine}, {"triangle", eWave::Triangle}, {"saw", eWave::Saw}, {"square", eWave::Square},
        {"kick", eWave::Kick}, {"snare", eWave::Snare},       {"hat", eWave::Hat}};
    auto found = kWaves.find(text);
    if (found == kWaves.end())
        return false;
    wave = found->second;
    return true;
}

bool IsDrum(eWave wave)
{
    return wave == eWave::Kick || wave == eWave::Snare || wave == eWave::Hat;
}

struct sRange
{
    float mLow;
    float mHigh;
};

bool SetKey(sInstrument& instrument, const std::string& key, float value, std::string& reason)
{
    static const std::map<std::string, std::pair<float sInstrument::*, sRange>> kKeys = {
        {"attack", {&sInstrument::mAttack, {0.0f, 4.0f}}},   {"decay", {&sInstrument::mDecay, {0.0f, 8.0f}}},
        {"sustain", {&sInstrument::mSustain, {0.0f, 1.0f}}}, {"release", {&sInstrument::mRelease, {0.0f, 8.0f}}},
        {"volume", {&sInstrument::mVolume, {0.0f, 1.0f}}},   {"pan", {&sInstrument::mPan, {-1.0f, 1.0f}}},
        {"detune", {&sInstrument::mDetune, {0.0f, 100.0f}}}, {"vibrato", {&sInstrument::mVibrato, {0.0f, 100.0f}}},
        {"bright", {&sInstrument::mBright, {0.0f, 1.0f}}},   {"echo", {&sInstrument::mEcho, {0.0f, 1.0f}}}};
    auto found = kKeys.find(key);
    if (found == kKeys.end())
        return reason = "unknown instrument setting '" + key + "'", false;
    const sRange range = found->second.second;
    if (value < range.mLow || value > range.mHigh)
    {
        std::ostringstream text;
        text << "'" << key << "' must lie between " << range.mLow << " and " << range.mHigh;
        return reason = text.str(), false;
    }
    instrument.*(found->second.first) = value;
    return true;
}

class cTuneParser
{
public:
    explicit cTuneParser(sTune& tune) : mTune(tune) {}

    bool Line(const std::vector<std::string>& words, std::string& reason)
    {
        const std::string& keyword = words[0];
        if (keyword == "tempo" || keyword == "bars" || keyword == "steps")
            return Setting(words, reason);
        if (keyword == "echo")
            return Echo(words, reason);
        if (keyword == "instrument")
            return Instrument(words, reason);
        if (keyword == "part")
            return Part(words, reason);
        return reason = "unknown keyword '" + keyword + "'", false;
    }

private:
    bool Setting(const std::vector<std::string>& words, std::string& reason)
    {
        if (words.size() != 2)
            return reason = "'" + words[0] + "' takes one number", false;
        if (mPartsSeen)
            return reason = "'" + words[0] + "' must come before the parts", false;
        if (words[0] == "tempo")
        {
            if (!ParseFloat(words[1], mTune.mTempo) || mTune.mTempo < 30.0f || mTune.mTempo > 300.0f)
                return reason = "the tempo must be 30 to 300 beats a minute", false;
            return true;
        }
        int& value = words[0] == "bars" ? mTune.mBars : mTune.mSteps;
        if (!ParseInt(words[1], value) || value < 1 || value > 64)
            return reason = "'" + words[0] + "' must be a whole number from 1 to 64", false;
        return true;
    }

    bool Echo(const std::vector<std::string>& words, std::string& reason)
    {
        if (words.size() != 3 || !ParseInt(words[1], mTune.mEchoSteps) || mTune.mEchoSteps < 1 ||
            mTune.mEchoSteps > 64 || !ParseFloat(words[2], mTune.mEchoFeedback) || mTune.mEchoFeedback < 0.0f ||
            mTune.mEchoFeedback > 0.9f)
            return reason = "'echo' takes a delay of 1 to 64 steps and a feedback from 0 to 0.9", false;
        return true;
    }

    bool Instrument(const std::vector<std::string>& words, std::string& reason)
    {
        if (words.size() < 3)
            return reason = "an instrument needs a name and a wave", false;
        for (const sInstrument& other : mTune.mInstruments)
            if (other.mName == words[1])
                return reason = "instrument '" + words[1] + "' is given twice", false;
        sInstrument instrument;
        instrument.mName = words[1];
        if (!ParseWave(words[2], instrument.mWave))
            return reason = "unknown wave '" + words[2] + "'", false;
        for (size_t i = 3; i < words.size(); ++i)
        {
            const size_t equals = words[i].find('=');
            float value = 0.0f;
            if (equals == std::string::npos || !ParseFloat(words[i].substr(equals + 1), value))
                return reason = "'" + words[i] + "' is not key=number", false;
            if (!SetKey(instrument, words[i].substr(0, equals), value, reason))
                return false;
        }
        mTune.mInstruments.push_back(instrument);
        return true;
    }

    bool Part(const std::vector<std::string>& words, std::string& reason)
    {
        mPartsSeen = true;
        if (words.size() < 4)
            return reason = "a part needs an instrument, its bars and at least one step", false;
        int instrument = -1;
        for (size_t i = 0; i < mTune.mInstruments.size(); ++i)
            if (mTune.mInstruments[i].mName == words[1])
                instrument = static_cast<int>(i);
        if (instrument < 0)
            return reason = "unknown instrument '" + words[1] + "'", false;
        const bool drum = IsDrum(mTune.mInstruments[instrument].mWave);
        int first = 0;
        int last = 0;
        const size_t dash = words[2].find('-');
        if (dash == std::string::npos || !ParseInt(words[2].substr(0, dash), first) ||
            !ParseInt(words[2].substr(dash + 1), last) || first < 1 || last < first || last > mTune.mBars)
            return reason = "'" + words[2] + "' is not a range of bars within 1-" + std::to_string(mTune.mBars), false;

        const std::vector<std::string> tokens(words.begin() + 3, words.end());
        std::vector<size_t> open; // Notes of this part that a "-" would hold
        const int startStep = (first - 1) * mTune.mSteps;
        const int endStep = last * mTune.mSteps;
        for (int step = startStep; step < endStep; ++step)
        {
            const std::string& token = tokens[(step - startStep) % tokens.size()];
            if (token == "-")
            {
                for (size_t note : open)
                    ++mTune.mNotes[note].mLength;
                continue;
            }
            open.clear();
            if (token == ".")
                continue;
            if (drum != (token == "x"))
                return reason = drum ? "drum '" + words[1] + "' takes x, . or -, not '" + token + "'"
                                     : "'" + token + "' is not a note for '" + words[1] + "'",
                       false;
            std::stringstream chord(token);
            std::string name;
            while (std::getline(chord, name, '+'))
            {
                sNote note{instrument, step, 1, 0.0f};
                if (!drum && !ParsePitch(name, note.mPitch))
                    return reason = "'" + name + "' is not a note (such as C4, F#3 or Bb2)", false;
                open.push_back(mTune.mNotes.size());
                mTune.mNotes.push_back(note);
            }
        }
        return true;
    }

    sTune& mTune;
    bool mPartsSeen = false;
};

} // namespace

bool ParseTune(const std::string& source, sTune& tune, sTuneError& error)
{
    // A line that begins with a blank continues the statement above it.
    struct sStatement
    {
        int mLine;
        std::vector<std::string> mWords;
    };
    std::vector<sStatement> statements;
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        // A comment begins with a word that starts with '#' (a sharp follows its letter).
        for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1))
            if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t')
            {
                line.resize(hash);
                break;
            }
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        if (line[0] == ' ' || line[0] == '\t')
        {
            if (statements.empty())
            {
                error = {number, "an indented line continues nothing"};
                return false;
            }
            statements.back().mWords.insert(statements.back().mWords.end(), words.begin(), words.end());
        }
        else
            statements.push_back({number, words});
    }

    tune = sTune{};
    cTuneParser parser(tune);
    for (const sStatement& statement : statements)
        if (!parser.Line(statement.mWords, error.mReason))
        {
            error.mLine = statement.mLine;
            return false;
        }
    if (tune.mNotes.empty())
    {
        error = {0, "the tune has no notes"};
        return false;
    }
    return true;
}
