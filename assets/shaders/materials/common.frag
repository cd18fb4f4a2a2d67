// Shared by the material pixel programs. Registers: c0 light_ambient, c1 light_diffuse, c2 light_specular
// (w: the default shininess), c3 light_sun_direction (towards the sun), c4 WorldCameraPos, c5 sky_brightness.
// Samplers 6 and 7 the tight and the wide shadow map; the point in each comes from the vertex program. c24,
// c25 the cloud shadow's world-to-texture rows for u and v (here only tested for zero, on a track without
// clouds: the coordinates come from the vertex program too), sampler 5 its texture; c26.x the number of
// environment shadows the object stands in, c27-c30 and c31-c34 their world-to-texture matrices, samplers 3
// and 4 their textures.
// The material's own registers start at c8; its samplers at 0.
vec3 kvToCamera()
{
    return normalize(kvPC[4].xyz - kvTex4.xyz);
}

// Sun and sky on a surface. sun: 0 in shadow, 1 in full sun.
vec3 kvLight(vec3 albedo, vec3 n, float specular, float shininess, float sun)
{
    vec3 l = kvPC[3].xyz;
    vec3 v = kvToCamera();
    float diffuse = max(dot(n, l), 0.0);
    // Sky ambient: brighter from above than from the ground's bounce.
    vec3 ambient = kvPC[0].rgb * (0.7 + 0.3 * n.y);
#ifdef KV_SIMPLE_SHADERS
    return albedo * (ambient + kvPC[1].rgb * diffuse * sun);
#else
    vec3 h = normalize(l + v);
    float highlight = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), max(shininess, 1.0)) : 0.0;
    return albedo * (ambient + kvPC[1].rgb * diffuse * sun) + kvPC[2].rgb * (specular * highlight * sun);
#endif
}

// A bike or rider material's strength (a highlight's, a reflection's) scaled by the weather's shine. The
// shine lifts it at most to full strength, or leaves it where the material made it stronger.
float kvShine(float strength, float shine)
{
    return min(strength * shine, max(strength, 1.0));
}

vec3 kvHazed(vec3 colour)
{
    return colour * kvTex6.rgb + kvTex7.rgb;
}

// The sky seen along a world direction, for reflections: the haze colour near the horizon.
vec3 kvSkyColour(vec3 d)
{
    float up = clamp(d.y, 0.0, 1.0);
    vec3 zenith = kvPC[0].rgb * 1.6;
    vec3 horizon = kvPC[0].rgb * 0.9 + kvPC[1].rgb * 0.25;
    vec3 ground = kvPC[0].rgb * 0.35;
    vec3 sky = d.y >= 0.0 ? mix(horizon, zenith, sqrt(up)) : mix(horizon, ground, clamp(-d.y * 4.0, 0.0, 1.0));
    float sun = pow(max(dot(d, kvPC[3].xyz), 0.0), 200.0);
    return sky + kvPC[1].rgb * sun * 2.0;
}

uniform sampler2D kvSampler6; // realtimeshadow_test_lookupzTight
uniform sampler2D kvSampler7; // realtimeshadow_test_lookupzWide

// Only texels that a caster wrote shade: the ground beyond the casters' depth range lies past the cleared
// value and would otherwise read as shadowed.
float kvShadowTest(float depth, float stored)
{
    return stored < 1.0 && depth > stored ? 0.0 : 1.0;
}

// One map's say on the point: its depth test where the map covers the point, else 1 (sun). m is the point in
// the map, worked out by the vertex program (kvPlace).
float kvShadowMap(sampler2D map, vec3 m)
{
    if (all(greaterThan(m.xy, vec2(0.0))) && all(lessThan(m.xy, vec2(1.0))))
        return kvShadowTest(m.z, texture(map, m.xy).r);
    return 1.0;
}

// 1 where the sun reaches the point, 0 where a moving object's shadow falls. The two maps hold different
// casters (the tight one the player's own bike, the wide one the others), so each shadows what it holds
// wherever it covers the point. A map without casters reads 1 everywhere; its lookup is compiled out while
// the renderer says so (KV_NO_TIGHT_MAP, KV_NO_WIDE_MAP).
float kvShadowMaps()
{
    float sun = 1.0;
#ifndef KV_SIMPLE_SHADERS
#ifndef KV_NO_TIGHT_MAP
    sun = kvShadowMap(kvSampler6, kvTex2.xyz);
#endif
#ifndef KV_NO_WIDE_MAP
    sun = min(sun, kvShadowMap(kvSampler7, kvColour1.xyz));
#endif
#endif
    return sun;
}

uniform sampler2D kvSampler3; // envshadow_EnvShadow1
uniform sampler2D kvSampler4; // envshadow_EnvShadow2
uniform sampler2D kvSampler5; // cloudshadow_CloudShadow

float kvEnvShadow(sampler2D map, int row)
{
    vec4 p = vec4(kvTex4.xyz, 1.0);
    return texture(map, vec2(dot(p, kvPC[row]), dot(p, kvPC[row + 1]))).r;
}

// 1 where the sun reaches the point, less under the clouds' shadow. A track without clouds gives zero rows.
float kvCloudShadow()
{
    float sun = 1.0;
#ifndef KV_SIMPLE_SHADERS
    if (dot(kvPC[24].xyz, kvPC[24].xyz) > 0.0)
        // The clouds are tens of metres across: the finest level never shimmers, and choosing none saves
        // the slope work on every lit pixel.
        sun = textureLod(kvSampler5, vec2(kvTex2.w, kvColour1.w), 0.0).r;
#endif
    return sun;
}

// For a moving object: the clouds' shadow and, where it stands in the scenery's shadow regions, the shade of
// the trees, stands and buildings. The scenery itself has its shade baked into its vertex colours, and
// leaves these lookups out: the software driver pays for a skipped branch's texture reads.
float kvStaticShadows()
{
    float sun = kvCloudShadow();
#ifndef KV_SIMPLE_SHADERS
    // Each region's lookup is compiled out while the object stands in fewer regions (KV_NO_ENV_SHADOW_1,
    // KV_NO_ENV_SHADOW_2).
#ifndef KV_NO_ENV_SHADOW_1
    if (kvPC[26].x > 0.5)
        sun = min(sun, kvEnvShadow(kvSampler3, 27));
#endif
#ifndef KV_NO_ENV_SHADOW_2
    if (kvPC[26].x > 1.5)
        sun = min(sun, kvEnvShadow(kvSampler4, 31));
#endif
#endif
    return sun;
}
