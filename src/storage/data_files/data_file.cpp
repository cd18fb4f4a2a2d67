#include "storage/data_files/data_file.h"

#include "storage/files/folder/folder_factory.h"

#include "core/crc.h"
#include "core/debug_output.h"
#include "platform/files/native_files.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace DataFiles
{
namespace
{

namespace Files = Platform::Files;

struct sSwitches
{
    BoolTweakVariable mDoSave{true, "load/do_save"};
    BoolTweakVariable mDoLoad{true, "load/do_load"};
};
sSwitches gSwitches;

constexpr uint32_t kHeaderSize = 6;

IDataFilePrompts* gPrompts = nullptr;

// The current job, with its own copies of the texts it points to.
struct sCurrentJob
{
    sDataFileJob mJob;
    std::string mPath;
    std::string mText1;
    std::string mText2;
    bool mPending = false; ///< Waiting for the question's answer
    bool mAsked = false;
    bool mMissing = false;    ///< The last read found neither the file nor its backup
    bool mUnopenable = false; ///< The last read found a file it could not open
};
sCurrentJob gCurrent;

std::vector<std::string> gLeftAlone;
bool gNoticeShown = false;

enum class ePair
{
    Valid,
    Missing,
    Unopenable,
    Invalid,
    OtherVersion, ///< Read whole, but written under another version
};

std::string NativeOf(const char* path)
{
    return path ? VesNativePath(path) : std::string();
}

std::string CompanionOf(const std::string& native)
{
    return native + "_";
}

uint32_t ReadU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

/// The versions a read takes: oldest up to newest.
struct sVersions
{
    uint16_t mOldest = 0;
    uint16_t mNewest = 0;
};

sVersions VersionsOf(const sDataFileJob& job)
{
    return {job.mOldestVersion != 0 && job.mOldestVersion < job.mVersion ? job.mOldestVersion : job.mVersion,
            job.mVersion};
}

bool OfOtherVersion(const std::vector<uint8_t>& bytes, sVersions versions)
{
    const int version = bytes.size() >= kHeaderSize ? bytes[0] | bytes[1] << 8 : -1;
    return version >= 0 && (version < versions.mOldest || version > versions.mNewest);
}

bool HeaderFits(const std::vector<uint8_t>& bytes, sVersions versions, uint32_t size)
{
    return bytes.size() == size_t(kHeaderSize) + size && !OfOtherVersion(bytes, versions) && ReadU32(&bytes[2]) == size;
}

ePair ReadOne(const std::string& native, std::vector<uint8_t>& bytes)
{
    const Files::eError error = Files::ReadWholeFile(native, bytes);
    if (error == Files::eError::NotFound || error == Files::eError::PathNotFound)
        return ePair::Missing;
    return error == Files::eError::None ? ePair::Valid : ePair::Unopenable;
}

// Reads and checks a file (and its companion, when the job has a second block); fills the blocks only
// when everything fits.
ePair ReadPair(const std::string& main, const std::string& second, sVersions version, void* mainBlock,
               uint32_t mainSize, void* secondBlock, uint32_t secondSize, bool withSecond)
{
    std::vector<uint8_t> mainBytes;
    const ePair got = ReadOne(main, mainBytes);
    if (got != ePair::Valid)
        return got;
    if (OfOtherVersion(mainBytes, version))
        return ePair::OtherVersion;
    if (!HeaderFits(mainBytes, version, mainSize))
        return ePair::Invalid;
    std::vector<uint8_t> secondBytes;
    if (withSecond)
    {
        const ePair read = ReadOne(second, secondBytes);
        if (read == ePair::Valid && OfOtherVersion(secondBytes, version))
            return ePair::OtherVersion;
        if (read != ePair::Valid || !HeaderFits(secondBytes, version, secondSize) || mainSize < 4)
            return ePair::Invalid;
        const uint32_t stamp = PairStamp(secondBytes.data() + kHeaderSize, secondSize);
        const uint8_t* head = mainBytes.data() + kHeaderSize;
        if ((uint32_t(head[1]) | uint32_t(head[2]) << 8 | uint32_t(head[3]) << 16) != stamp)
            return ePair::Invalid;
    }
    if (mainBlock)
        std::memcpy(mainBlock, mainBytes.data() + kHeaderSize, mainSize);
    if (withSecond && secondBlock)
        std::memcpy(secondBlock, secondBytes.data() + kHeaderSize, secondSize);
    return ePair::Valid;
}

// Creates the folders on the way to a file, within its mount (which exists).
void MakeFolders(const std::string& native)
{
    std::vector<std::string> missing;
    std::string folder = native.substr(0, native.find_last_of('/'));
    Files::sEntry entry;
    while (!folder.empty() && Files::Stat(folder, entry) != Files::eError::None && missing.size() < 4)
    {
        missing.push_back(folder);
        folder = folder.substr(0, folder.find_last_of('/'));
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        Files::MakeDir(*it);
}

// Writes header and block beside the target and flushes them; the caller commits or abandons.
bool PrepareFile(Files::cFile& file, const std::string& native, uint16_t version, const void* block, uint32_t size,
                 const uint8_t* stamp)
{
    uint8_t header[kHeaderSize] = {uint8_t(version),   uint8_t(version >> 8), uint8_t(size),
                                   uint8_t(size >> 8), uint8_t(size >> 16),   uint8_t(size >> 24)};
    if (file.Open(native, Files::eOpen::Replace) != Files::eError::None)
        return false;
    bool ok = file.Write(header, sizeof header) == Files::eError::None;
    if (ok && stamp && size >= 4)
    {
        const auto* bytes = static_cast<const uint8_t*>(block);
        ok = file.Write(bytes, 1) == Files::eError::None && file.Write(stamp, 3) == Files::eError::None &&
             file.Write(bytes + 4, size - 4) == Files::eError::None;
    }
    else if (ok)
        ok = file.Write(block, size) == Files::eError::None;
    return ok && file.Prepare() == Files::eError::None;
}

// Keeps the current file as "<file>.bak": a second name renamed into place, a copy where links fail.
void KeepBackup(const std::string& native)
{
    const std::string next = native + ".bak~";
    Files::Remove(next);
    if (Files::Link(native, next) != Files::eError::None && Files::Copy(native, next) != Files::eError::None)
        return;
    if (Files::Rename(next, native + ".bak") != Files::eError::None)
        Files::Remove(next);
}

void MoveAside(const std::string& native, bool withSecond)
{
    Files::Rename(native, native + ".damaged");
    if (withSecond)
        Files::Rename(CompanionOf(native), CompanionOf(native) + ".damaged");
}

void Complete(eJobCode code)
{
    gCurrent.mPending = false;
    sJobResult result;
    result.mCallerCallback = gCurrent.mJob.mCallerCallback;
    result.mCallerContext = gCurrent.mJob.mCallerContext;
    result.mCode = code;
    result.mMissing = gCurrent.mMissing;
    if (tJobCompletion completion = gCurrent.mJob.mCompletion)
        completion(result);
}

void SetCurrent(const sDataFileJob& job)
{
    gCurrent.mJob = job;
    gCurrent.mPath = job.mPath ? job.mPath : "";
    gCurrent.mText1 = job.mText1 ? job.mText1 : "";
    gCurrent.mText2 = job.mText2 ? job.mText2 : "";
    gCurrent.mJob.mPath = gCurrent.mPath.c_str();
    gCurrent.mJob.mText1 = gCurrent.mText1.c_str();
    gCurrent.mJob.mText2 = gCurrent.mText2.c_str();
    gCurrent.mAsked = false;
    gCurrent.mMissing = false;
    gCurrent.mUnopenable = false;
}

bool WithSecond(const sDataFileJob& job)
{
    return job.mSecond != nullptr;
}

} // namespace

void SetDataFilePrompts(IDataFilePrompts* prompts)
{
    gPrompts = prompts;
}

uint32_t PairStamp(const void* second, uint32_t secondSize)
{
    return Crc32(second, secondSize, 0xFFFFFFFFu) & 0xFFFFFFu;
}

bool SavingOn()
{
    return gSwitches.mDoSave.Value();
}

bool LoadingOn()
{
    return gSwitches.mDoLoad.Value();
}

bool IsLeftAlone(const char* path)
{
    const std::string native = NativeOf(path);
    return std::find(gLeftAlone.begin(), gLeftAlone.end(), native) != gLeftAlone.end();
}

bool IsDataFileJobPending()
{
    return gCurrent.mPending;
}

void ResetDataFileState()
{
    gLeftAlone.clear();
    gNoticeShown = false;
    gCurrent = sCurrentJob{};
}

bool WriteDataFile(const char* path, const void* main, uint32_t mainSize, const void* second, uint32_t secondSize,
                   uint16_t version)
{
    if (!SavingOn())
        return true;
    const std::string native = NativeOf(path);
    if (native.empty())
    {
        DebugPrintf("%s cannot be written: it is not in a save folder\n", path ? path : "");
        return false;
    }
    if (IsLeftAlone(path))
        return false;
    MakeFolders(native);
    uint8_t stamp[3] = {};
    if (second)
    {
        const uint32_t crc = PairStamp(second, secondSize);
        stamp[0] = uint8_t(crc);
        stamp[1] = uint8_t(crc >> 8);
        stamp[2] = uint8_t(crc >> 16);
    }
    Files::cFile mainFile;
    Files::cFile secondFile;
    const bool prepared =
        (!second || PrepareFile(secondFile, CompanionOf(native), version, second, secondSize, nullptr)) &&
        PrepareFile(mainFile, native, version, main, mainSize, second ? stamp : nullptr);
    if (!prepared)
    {
        mainFile.Abandon();
        secondFile.Abandon();
        DebugPrintf("%s could not be saved; the file on disk was left as it was\n", native.c_str());
        return false;
    }
    if (ReadPair(native, CompanionOf(native), sVersions{version, version}, nullptr, mainSize, nullptr, secondSize,
                 second != nullptr) == ePair::Valid)
    {
        if (second)
            KeepBackup(CompanionOf(native));
        KeepBackup(native);
    }
    // The companion first: until the main file follows, the pair reads as invalid and its backup is used.
    if (second && secondFile.Commit() != Files::eError::None)
    {
        mainFile.Abandon();
        DebugPrintf("%s could not be saved; the file on disk was left as it was\n", native.c_str());
        return false;
    }
    if (mainFile.Commit() != Files::eError::None)
    {
        DebugPrintf("%s could not be saved\n", native.c_str());
        return false;
    }
    return true;
}

eReadResult ReadDataFile()
{
    const sDataFileJob& job = gCurrent.mJob;
    const std::string native = NativeOf(job.mPath);
    gCurrent.mMissing = false;
    gCurrent.mUnopenable = false;
    if (native.empty())
    {
        gCurrent.mUnopenable = true;
        return eReadResult::NotReadable;
    }
    const bool withSecond = WithSecond(job);
    const ePair current = ReadPair(native, CompanionOf(native), VersionsOf(job), job.mMain, job.mMainSize, job.mSecond,
                                   job.mSecondSize, withSecond);
    if (current == ePair::Valid)
        return eReadResult::Valid;
    if (current == ePair::Unopenable)
    {
        // A file that is there but cannot be opened now is not overwritten.
        DebugPrintf("%s cannot be opened\n", native.c_str());
        gCurrent.mUnopenable = true;
        return eReadResult::NotReadable;
    }
    const ePair backup = ReadPair(native + ".bak", CompanionOf(native) + ".bak", VersionsOf(job), job.mMain,
                                  job.mMainSize, job.mSecond, job.mSecondSize, withSecond);
    if (backup == ePair::Valid)
    {
        if (current == ePair::Invalid || current == ePair::OtherVersion)
        {
            MoveAside(native, withSecond);
            DebugPrintf("%s is damaged: its backup was read and the file kept as %s.damaged\n", native.c_str(),
                        native.c_str());
        }
        return eReadResult::Valid;
    }
    if (current == ePair::Missing)
    {
        gCurrent.mMissing = true;
        return eReadResult::NotReadable;
    }
    if (current == ePair::OtherVersion && job.mOtherVersionIsMissing)
    {
        DebugPrintf("%s was written under another version and is not read\n", native.c_str());
        gCurrent.mMissing = true;
        return eReadResult::NotReadable;
    }
    DebugPrintf("%s is damaged and has no good backup\n", native.c_str());
    if (withSecond)
        std::memset(job.mMain, 0, job.mMainSize);
    AskAboutDamagedFile();
    return eReadResult::Invalid;
}

bool StartReadDataFile(const sDataFileJob& job)
{
    if (gCurrent.mPending)
    {
        DebugPrintf("%s: not read, another data file job is waiting for its answer\n", job.mPath ? job.mPath : "");
        return false;
    }
    SetCurrent(job);
    if (!LoadingOn())
    {
        Complete(eJobCode::Done);
        return true;
    }
    // Until a job screen exists, an asynchronous job runs at once as well.
    gCurrent.mPending = true;
    switch (ReadDataFile())
    {
    case eReadResult::Valid: Complete(eJobCode::Done); break;
    case eReadResult::NotReadable:
        if (gCurrent.mMissing && gCurrent.mJob.mCreateWhenMissing)
            RunSaveDataJob();
        else
            Complete(eJobCode::NotDone);
        break;
    case eReadResult::Invalid: break; // The question has been asked; its answer completes the job.
    }
    return true;
}

bool StartSaveDataFile(const sDataFileJob& job)
{
    if (gCurrent.mPending)
    {
        DebugPrintf("%s: not saved, another data file job is waiting for its answer\n", job.mPath ? job.mPath : "");
        return false;
    }
    SetCurrent(job);
    gCurrent.mPending = true;
    return RunSaveDataJob();
}

bool RunSaveDataJob()
{
    const sDataFileJob& job = gCurrent.mJob;
    if (job.mNoPrompt)
    {
        if (!job.mSilent && gPrompts)
            gPrompts->ShowNotSaved(job.mText1, job.mText2, true);
        DeclineSaveJob();
        return false;
    }
    if (IsLeftAlone(job.mPath))
    {
        Complete(eJobCode::NotDone);
        return false;
    }
    if (!WriteDataFile(job.mPath, job.mMain, job.mMainSize, job.mSecond, job.mSecondSize, job.mVersion))
    {
        if (!job.mSilent && !gNoticeShown)
        {
            gNoticeShown = true;
            if (gPrompts)
                gPrompts->ShowNotSaved(job.mText1, job.mText2, false);
        }
        Complete(eJobCode::NotDone);
        return false;
    }
    Complete(eJobCode::Done);
    return true;
}

void AskAboutDamagedFile()
{
    if (gCurrent.mAsked)
        return;
    gCurrent.mAsked = true;
    gCurrent.mPending = true;
    if (gCurrent.mJob.mNoPrompt)
    {
        RunSaveDataJob();
        return;
    }
    if (gPrompts)
        gPrompts->AskAboutDamagedFile(gCurrent.mJob.mText1, gCurrent.mJob.mText2, OnDamagedFileAnswer);
    else
        OnDamagedFileAnswer(1);
}

void OnDamagedFileAnswer(int32_t answer)
{
    const std::string native = NativeOf(gCurrent.mJob.mPath);
    if (answer == 0)
    {
        // The damaged bytes stay beside the new file.
        MoveAside(native, WithSecond(gCurrent.mJob));
        RunSaveDataJob();
        return;
    }
    gLeftAlone.push_back(native);
    Complete(eJobCode::DamagedLeftAlone);
}

void DeclineSaveJob()
{
    Complete(eJobCode::NotDone);
}

} // namespace DataFiles
