#include "video/logo_film.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace
{

bool Number(const std::string& text, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value) && value >= low && value <= high;
}

bool Line(const std::vector<std::string>& words, sLogoFilm& film, std::string& reason)
{
    const std::string& key = words[0];
    const size_t expected = key == "size" ? 3 : 2;
    if (words.size() != expected)
        return reason = "'" + key + "' takes " + std::to_string(expected - 1) + " value(s)", false;
    double a = 0.0;
    double b = 0.0;
    if (key == "size")
    {
        if (!Number(words[1], 16, 1920, a) || !Number(words[2], 16, 1088, b) || std::fmod(a, 16.0) != 0.0 ||
            std::fmod(b, 16.0) != 0.0)
            return reason = "the size must be two multiples of 16, at most 1920 by 1088", false;
        film.mWidth = static_cast<int>(a);
        film.mHeight = static_cast<int>(b);
    }
    else if (key == "fps")
    {
        if (!Number(words[1], 1, 60, a) || a != std::floor(a))
            return reason = "fps must be a whole number from 1 to 60", false;
        film.mFps = static_cast<int>(a);
    }
    else if (key == "seconds")
    {
        if (!Number(words[1], 0.5, 30, a))
            return reason = "seconds must lie between 0.5 and 30", false;
        film.mSeconds = static_cast<float>(a);
    }
    else if (key == "background")
    {
        char* end = nullptr;
        const std::string& text = words[1];
        const unsigned long colour = text.size() == 7 && text[0] == '#' ? std::strtoul(text.c_str() + 1, &end, 16) : 0;
        if (text.size() != 7 || text[0] != '#' || end != text.c_str() + 7)
            return reason = "the background must be a colour such as #05070c", false;
        film.mBackground = static_cast<uint32_t>(colour);
    }
    else
        return reason = "unknown keyword '" + key + "'", false;
    return true;
}

} // namespace

bool ParseLogoFilm(const std::string& source, sLogoFilm& film, sFilmError& error)
{
    film = sLogoFilm{};
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        // Only whole lines are comments: a colour begins with '#' too.
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#')
            continue;
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (!words.empty() && !Line(words, film, error.mReason))
        {
            error.mLine = number;
            return false;
        }
    }
    return true;
}
