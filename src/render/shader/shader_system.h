#pragma once
// Start and shut-down of the shader side of the renderer, in the order the rest relies on, and the game's
// loading of its shader sets. The renderer's start calls StartShaders once the device, the state caches and
// the default textures exist, and StopShaders before they go.

/// The shader manager (simple shaders: every set is read from its "_sm2" files), the built-in shaders, the
/// global registers from "data|default.global_regs", the empty custom-shader library, and the tweak nodes
/// "renderer/filter_dup_shader" and "renderer/filter_dup_shaderinst".
void StartShaders(bool simpleShaders);
/// The built-ins, then the global registers, then the library, then the shader sets.
void StopShaders();

/// The game's load step: the eight shader sets in their order, then the custom-shader library.
void LoadGameShaderSets();

/// Simple shaders when forced, or when allowed and the device's two shader stages share a major version of 2.
bool ChooseSimpleShaders(bool force, bool allow, unsigned vertexMajor, unsigned pixelMajor);
