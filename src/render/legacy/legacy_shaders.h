#pragma once
// The seam to the legacy shader set: the legacy drawing layer chooses its vertex shader by a packed id and its
// pixel shader by the blend-mode word, and the shader set, when installed, binds them. Without one the device's
// own programs and the built-in texture stages draw.

#include <cstdint>

class ILegacyShaders
{
public:
    /// Id bytes: kind, stage count, first stage of the pass, 0 (2D batches: format x 256 + 2). Also sends the
    /// shader's stream state and the transform constants.
    virtual void SelectVertexShader(uint32_t id) = 0;
    /// The whole blend-mode word, stage 0 in the lowest byte.
    virtual void SelectPixelShader(uint32_t modeWord) = 0;
    /// Frame start: the constant shadows and the stream and index caches are forgotten.
    virtual void ResetFrameCaches() = 0;

protected:
    ~ILegacyShaders() = default;
};

/// Null when none is installed.
ILegacyShaders* LegacyShaders();
void SetLegacyShaders(ILegacyShaders* shaders);
