#pragma once
// Shader sets and the shader manager that holds the loaded sets; shaders are found by key in load order.

#include "render/shader/shader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cShaderSet
{
public:
    /// False, keeping the first, when the key is already held.
    bool Insert(std::unique_ptr<cShader> shader);
    cShader* Find(std::string_view key) const;
    size_t Count() const { return mShaders.size(); }

private:
    struct sEntry
    {
        std::string mKey;
        std::unique_ptr<cShader> mShader;
    };
    std::vector<sEntry> mShaders; ///< By key
};

/// Reads the compiled shaders of a ".fxc" file into the set. False, keeping the shaders read before, when
/// the tag or version differs or the bytes are damaged; the reason says which.
bool ReadFxcFile(std::span<const uint8_t> bytes, cShaderSet& set, std::string* reason);
/// Reads a ".shaders" file: the global registers and vertex inputs of the set's shaders.
bool ReadShadersFile(std::span<const uint8_t> bytes, cShaderSet& set, std::string* reason);

class cShaderManager
{
public:
    static constexpr uint32_t kMaxSets = 128;

    explicit cShaderManager(bool simpleShaders);
    ~cShaderManager();
    cShaderManager(const cShaderManager&) = delete;
    cShaderManager& operator=(const cShaderManager&) = delete;

    /// Loads a set from the two files and returns its number (from 1); 0 when the table of sets is full.
    uint32_t LoadShaderFiles(const char* fxcPath, const char* shadersPath);
    /// The same from bytes already in memory.
    uint32_t LoadShaderBytes(std::span<const uint8_t> fxc, std::span<const uint8_t> shaders, const char* name);
    cShader* FindShader(std::string_view key) const;
    cShader* FindShaderById(uint32_t id) const;
    /// Deletes the set loaded last.
    void PopShaderSet();
    void Clear();

    uint32_t Top() const { return mTop; }
    bool SimpleShaders() const { return mSimpleShaders; }
    /// The path a set's file is read from: with simple shaders, "_sm2" goes before the extension.
    std::string SetPath(const char* path) const;

private:
    uint32_t Push(std::unique_ptr<cShaderSet> set);

    std::array<std::unique_ptr<cShaderSet>, kMaxSets + 1> mSets; ///< From 1
    uint32_t mTop = 0;
    bool mSimpleShaders = false;
};

cShaderManager* ShaderManager();

/// A shader file that is there but does not parse would leave its models grey, white or magenta: it is
/// reported to the file library's error callback as a damaged file, and kept in this list for a start-up
/// that installs its callback later.
void ReportDamagedShaderFile(const std::string& path, const std::string& reason);
std::vector<std::string>& DamagedShaderFiles();
