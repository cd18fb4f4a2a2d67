#pragma once
// Tags, versions and string limits of the three shader files. Tags are four-character codes read as one
// little-endian word.

#include <cstdint>

constexpr uint32_t kFxcTag = 0x00465843; ///< Bytes 43 58 46 00
constexpr uint32_t kFxcVersion = 1;
constexpr uint32_t kShadersTag = 0x53484452; ///< Bytes 52 44 48 53
constexpr uint32_t kShadersVersion = 6;
constexpr uint32_t kShaderInstanceTag = 0x53445249; ///< Bytes 49 52 44 53
constexpr uint32_t kShaderInstanceVersion = 8;
constexpr uint32_t kShaderInstanceChunk = 0x494E5353;
constexpr const char* kShaderInstanceExtension = "shaderinst";

/// Longest strings a reader accepts, terminator included; longer ones are skipped and read as empty.
constexpr uint32_t kShadersKeyBuffer = 256;
constexpr uint32_t kInstanceKeyBuffer = 512;
