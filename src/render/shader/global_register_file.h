#pragma once
// The global register file "data|default.global_regs": every scene-wide register a shader may read, with the
// stage-wide register it occupies, if any. Little-endian, no tag:
//   u32 float count F, u32 sampler count S, u32 vertex-bound count, u32 pixel-bound count,
//   F records {name (counted string), u32 register count, i32 vertex register, i32 pixel register}
//   (a negative register means none), then S records {name}.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr const char* kGlobalRegisterFilePath = "data|default.global_regs";
constexpr uint32_t kMaxGlobalFloatRegisters = 1024;
constexpr uint32_t kMaxGlobalSamplerRegisters = 128;
/// Longest register name a reader accepts, terminator included (longer ones read as empty).
constexpr uint32_t kRegisterNameBuffer = 128;

struct sGlobalFloatRecord
{
    std::string mName;
    uint32_t mRegisters = 1; ///< Four-vectors
    int32_t mVertex = -1;    ///< Stage-wide vertex register, or -1
    int32_t mPixel = -1;     ///< Stage-wide pixel register, or -1
    bool operator==(const sGlobalFloatRecord&) const = default;
};

struct sGlobalRegisterFile
{
    std::vector<sGlobalFloatRecord> mFloats;
    std::vector<std::string> mSamplers;
};

std::vector<uint8_t> WriteGlobalRegisterFile(const sGlobalRegisterFile& file);
/// False, with what was read before, when the bytes end early, a count cannot fit in them or a table
/// would overflow; the reason names the first fault.
bool ReadGlobalRegisterFile(std::span<const uint8_t> bytes, sGlobalRegisterFile& file, std::string* reason);
