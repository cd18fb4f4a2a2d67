#pragma once
#include <string>
// A mount: a named factory that translates paths into its own name space and makes the objects that
// read, write and list through it. Mounts are registered once at start-up and only read afterwards.

#include <cstddef>
#include <memory>

class VesLoader;
class VesSaver;
class VesFinder;
class VesRemover;
class VesMkdir;
class VesRmdir;

class VesFactory
{
public:
    /// name and base are static texts, not owned. separator is "\" (folders, archives) or "/".
    VesFactory(const char* name, const char* base, char separator);
    virtual ~VesFactory();
    VesFactory(const VesFactory&) = delete;
    VesFactory& operator=(const VesFactory&) = delete;

    const char* Name() const { return mName; }
    const char* Base() const { return mBase; }
    char Separator() const { return mSeparator; }

    /// Writes base + path within the mount, normalised, into out, and the option list into options
    /// (kVesOptionsSize bytes). False when the path had to be cut to fit.
    virtual bool TranslatePath(const char* path, char* out, size_t outSize, char* options) const;
    /// Separators become this mount's, surrounding quotes go, "\.\" and "x\..\" pieces collapse.
    void NormalisePath(char* text) const;
    /// The file that holds what a translated path names: the path itself, or an archive's for an entry.
    virtual std::string HoldingFile(const char* translated) const { return translated; }

    /// Each makes a new, closed object of this mount (null when the mount cannot do that). The
    /// object knows its factory, so that its Open translates paths through it.
    std::unique_ptr<VesLoader> NewLoader();
    std::unique_ptr<VesSaver> NewSaver();
    std::unique_ptr<VesFinder> NewFinder();
    std::unique_ptr<VesRemover> NewRemover();
    std::unique_ptr<VesMkdir> NewMkdir();
    std::unique_ptr<VesRmdir> NewRmdir();

protected:
    /// What each kind of mount makes; the base class makes nothing.
    virtual std::unique_ptr<VesLoader> CreateLoader();
    virtual std::unique_ptr<VesSaver> CreateSaver();
    virtual std::unique_ptr<VesFinder> CreateFinder();
    virtual std::unique_ptr<VesRemover> CreateRemover();
    virtual std::unique_ptr<VesMkdir> CreateMkdir();
    virtual std::unique_ptr<VesRmdir> CreateRmdir();

private:
    const char* mName;
    const char* mBase;
    char mSeparator;
};

constexpr int kVesMaxFactories = 34;

/// Replaces a registered factory of exactly the same name, else appends. Returns false (and registers
/// nothing) when the registry is full.
bool VesRegisterFactory(VesFactory* factory);
/// Empties the registry (tests and shut-down).
void VesClearFactories();
/// The registered factory of a path's mount, or null.
VesFactory* VesFindFactory(const char* path);
inline VesFactory* VesGetFactory(const char* path)
{
    return VesFindFactory(path);
}
/// The path translated through its mount (a copy of it without one), in a buffer of this thread that
/// the next call overwrites.
const char* VesExpandPath(const char* path);
/// Where a path's bytes lie on disk: its file, or the archive that holds the entry, through every mount
/// on the way; the path itself when no mount knows it.
std::string VesFileOnDisk(const char* path);
