#pragma once
// The one table of the game's shader data: the global registers, the shader sets with the registers each
// shader declares and the global registers it reads, and the materials of the custom-shader library. The
// data builder writes every shader data file from it, so the register file, the descriptors and the
// materials always agree.
//
// Material shaders, for the materials of tracks, objects, bikes and riders. A material (".shaderinst"
// record) names the shader and gives values for its own registers; samplers take a texture of the model's
// texture set. All of them are lit by the global registers light_ambient, light_diffuse, light_specular,
// light_sun_direction (towards the sun) and lightscattering_gLS_C1 (extinction per metre; w: the Mie phase
// offset, about 1.05), _C2 (Rayleigh in-scattering colour) and _C3 (Mie colour): the first track material
// that gives values for them sets them for the race; the others keep the built-in daylight.
//   shader                 samplers                                  constants (four floats each)
//   track_surface          0 track_surface_diffuse, 1 _detail         track_surface_params (detail repeat,
//                                                                     detail strength, specular, shininess)
//   lit_object             0 lit_object_diffuse                       lit_object_tint, lit_object_params
//                                                                     (specular, shininess)
//   bike_paint             0 bike_paint_diffuse                       bike_paint_tint, bike_paint_params
//                                                                     (reflection, fresnel power, specular,
//                                                                     shininess)
//   bike_part              0 bike_part_diffuse                        bike_part_tint, bike_part_params
//                                                                     (specular, shininess)
//   rider_skinned          0 rider_skinned_diffuse                    rider_skinned_tint, rider_skinned_params
//   sky                    0 sky_texture (alpha 0: the built-in sky)  -
//   vegetation             0 vegetation_diffuse (alpha-tested)        vegetation_tint (alpha 0: untinted)
//   tree_branches          0 tree_branches_diffuse                    tree_branches_tint, tree_branches_params
//   tree_leaves            0 tree_leaves_diffuse (alpha-tested)       tree_leaves_tint
//   KV_Real_time_shadow_caster_A, _Z, KV_ReflectionCaster_A_Track, _O_Track, _A_BikeRider, _O_BikeRider,
//   _O_Sky                 0 <shader>_texture                         -
// The bike and rider materials scale their highlights by bikelight_Shine (x), the sky adds
// lightning_Flash (rgb, times w).
// Vertex inputs: position, normal, texture coordinates 0 (and 1), colour 0. On the track the vertex colour
// is baked light: rgb the occlusion, alpha the sun's visibility (0 inside a static shadow). The rider's
// bones come from bonebind_JointToModelMatrices, the blend indices and weights.

#include "render/shader/global_register_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct sShaderDataFile
{
    std::string mPath; ///< Relative to the data folder, with forward slashes
    std::vector<uint8_t> mBytes;
};

/// Reads a GLSL source of assets/shaders by its relative name; false when it is missing.
using ShaderSourceReader = std::function<bool(const std::string& name, std::string& text)>;

sGlobalRegisterFile ShaderCatalogueRegisters();

/// The register file, each shader set (and its "_sm2" twin for simple shaders), the custom-shader
/// materials and the 142 legacy shaders. False, naming the source, when a GLSL source is missing.
bool BuildShaderDataFiles(const ShaderSourceReader& read, std::vector<sShaderDataFile>& files, std::string* reason);
