#pragma once
// Data files: the game's saved state (settings, profiles, replays, ghosts) as a six-byte header (u16
// version, u32 size) and one memory block written as it lies, optionally with a second block in a
// companion file (the path with "_" appended).
//
// Writing survives a kill and a full disk: every file of a save is written beside its target and
// flushed first, and any failure throws all of them away, leaving the old files byte for byte; the
// current files, when they read as valid, are kept as "<file>.bak"; then the companion and the main file
// are renamed into place. A pair belongs together by bytes 1 to 3 of the main block, which hold the low
// 24 bits of the companion payload's CRC-32, so a kill between the two renames leaves a pair that reads
// as invalid and its backup is read instead.
//
// Reading tries the file, then its backup: a good backup is used without a question and the damaged
// file is moved aside as "<file>.damaged"; only when neither is usable is the player asked, once, whether
// to overwrite it with the current data or leave it (then nothing is written to that path for the rest
// of the run).
#include <cstdint>

namespace DataFiles
{

/// What a job hands back to its completion.
enum class eJobCode : int32_t
{
    Done = 0,    ///< Read, or written
    NotDone = 1, ///< Declined, or it could not be done
    DamagedLeftAlone = 2,
};

/// What ReadDataFile found.
enum class eReadResult : int32_t
{
    Valid = 0,       ///< Blocks filled (from the file or its backup)
    NotReadable = 1, ///< Missing, or it could not be opened
    Invalid = 2,     ///< Damaged, and so is its backup; the question has been asked
};

using tCallerCallback = void (*)(void* context, int32_t code);

struct sJobResult
{
    uint8_t mZero[16] = {};
    tCallerCallback mCallerCallback = nullptr;
    void* mCallerContext = nullptr;
    eJobCode mCode = eJobCode::Done;
    bool mMissing = false; ///< The file (and its backup) did not exist
};
using tJobCompletion = void (*)(const sJobResult& result);

/// The parameters of one read (and possible write-back) job.
struct sDataFileJob
{
    const char* mPath = nullptr; ///< A path of a folder mount, such as "save(noassert)|Player X/profile"
    void* mMain = nullptr;
    uint32_t mMainSize = 0;
    void* mSecond = nullptr; ///< The companion's block, or null
    uint32_t mSecondSize = 0;
    uint16_t mVersion = 0;
    /// Files of an older version from this one up to mVersion are read as they are (0: mVersion only);
    /// files are always written under mVersion.
    uint16_t mOldestVersion = 0;
    tJobCompletion mCompletion = nullptr;
    const char* mText1 = ""; ///< The prompts' texts, such as "Profile" and the profile's name
    const char* mText2 = "";
    int32_t mScreenWords[4] = {};
    tCallerCallback mCallerCallback = nullptr;
    void* mCallerContext = nullptr;
    bool mNoPrompt = false;
    bool mSilent = false;
    bool mAsynchronous = false;
    /// A missing file is written from the blocks as they are (settings and profiles); off for files
    /// whose absence means "none" (a ghost, a replay).
    bool mCreateWhenMissing = true;
    /// A file (or companion) of another version, with no usable backup, reads as missing instead of
    /// damaged: a ghost lap saved under an older layout is no ghost, and may be replaced.
    bool mOtherVersionIsMissing = false;
};

/// The questions and notices of the jobs, shown by the front end.
class IDataFilePrompts
{
public:
    virtual ~IDataFilePrompts() = default;
    /// The damaged-file question; the answer is 0 to overwrite, 1 to leave it.
    virtual void AskAboutDamagedFile(const char* text1, const char* text2, void (*answer)(int32_t)) = 0;
    /// A save that failed, or that the switch left undone.
    virtual void ShowNotSaved(const char* text1, const char* text2, bool savingOff) = 0;
};
/// Installs the prompts (null: every question is answered "leave it" and notices go to the log only).
void SetDataFilePrompts(IDataFilePrompts* prompts);

/// Writes the blocks to path (and its companion) as above. False when nothing was changed.
bool WriteDataFile(const char* path, const void* main, uint32_t mainSize, const void* second, uint32_t secondSize,
                   uint16_t version);
/// Reads the current job's file into its blocks, as above.
eReadResult ReadDataFile();
/// Starts a job. Refused (false, one report line) while another job waits for its question.
bool StartReadDataFile(const sDataFileJob& job);
/// Writes the current job's blocks to its path and completes it.
bool RunSaveDataJob();
/// Makes job the current one and writes it (RunSaveDataJob). Refused like StartReadDataFile.
bool StartSaveDataFile(const sDataFileJob& job);
/// Asks the current job's question, once.
void AskAboutDamagedFile();
void OnDamagedFileAnswer(int32_t answer);
/// Completes the current job with code 1.
void DeclineSaveJob();

/// True while a job waits for its question's answer.
bool IsDataFileJobPending();
/// The "load/do_save" and "load/do_load" switches.
bool SavingOn();
bool LoadingOn();
/// True when the player chose to leave the damaged file at path alone in this run.
bool IsLeftAlone(const char* path);
/// Forgets the choices and the notice given (tests; a new run starts without them).
void ResetDataFileState();

/// The low 24 bits of the CRC-32 of a companion's payload, as bytes 1 to 3 of its main block hold them.
uint32_t PairStamp(const void* second, uint32_t secondSize);

} // namespace DataFiles
