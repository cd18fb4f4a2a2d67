#pragma once
// The folders of the game: where the program lives, where its data lies, and where the player's
// settings and saves go. Native texts ending with a separator.

#include <string>

struct sDataFolders
{
    std::string mGame;  ///< The program's folder
    std::string mHome;  ///< korvan.cfg, korvan.log and save/
    std::string mData;  ///< pcdata, recognised by "default.global_regs"
    std::string mMusic; ///< pcdata/music, recognised by "frontend.ogg"
    std::string mVideo; ///< pcdata/video, recognised by "quellon.vid"
    std::string mSave;
    std::string mSoundtracks;
    std::string mMissing; ///< When a folder was not found: the file it is recognised by, as looked for
};

/// What the start-up tells the mount set-up; empty texts take their defaults.
struct sDataFolderSettings
{
    std::string mCommandLine; ///< Its first word is the program's path
    std::string mHome;        ///< --home: default the game folder
    std::string mData;        ///< --data: default the game folder's "pcdata"
    std::string mDisc;        ///< The installation disc's folder, tried when the data is not found
    int mLanguage = 0;        ///< Language code of the disc prompt (7 German, 10 Spanish, 12 French, ...)
    /// Asks for the disc (text, caption); true to look again. Null: give up at once.
    bool (*mPromptForDisc)(const char* text, const char* caption) = nullptr;
};

/// The folder of the first word of a command line (quotes removed); "./" without a folder part.
std::string GameFolderFromCommandLine(const std::string& commandLine);

/// The folder game + sub when it holds the marker file, else the same under the disc folder; empty when
/// neither does.
std::string LocateDataFolder(const std::string& game, const std::string& disc, const std::string& sub,
                             const std::string& marker);

/// Fills the folders. False when the data folder was not found and the player gave up (the caller
/// ends the process with exit code 1).
bool LocateDataFolders(const sDataFolderSettings& settings, sDataFolders& folders);

/// The disc prompt's text and caption in the language of the code.
void DiscPromptText(int language, const char*& text, const char*& caption);
