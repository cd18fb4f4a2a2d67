// Shared by the material pixel programs. Registers: c0 light_ambient, c1 light_diffuse, c2 light_specular
// (w: the default shininess), c3 light_sun_direction (towards the sun), c4 WorldCameraPos, c5 sky_brightness.
// c16-c19 and c20-c23 the world-to-map rows of the tight and the wide shadow map, samplers 6 and 7 the maps.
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

// 1 where the sun reaches the point, 0 where a moving object's shadow falls: the tight map where it covers
// the point, else the wide one. A map without casters reads 1 everywhere; its lookups are compiled out
// while the renderer says so (KV_NO_SHADOW_MAPS: the tight map has none, and its cleared registers cover
// every point; KV_NO_WIDE_MAP).
float kvShadowMaps()
{
#if defined(KV_SIMPLE_SHADERS) || defined(KV_NO_SHADOW_MAPS)
    return 1.0;
#else
    vec4 p = vec4(kvTex4.xyz, 1.0);
    vec3 tight = vec3(dot(p, vec4(kvPC[16].x, kvPC[17].x, kvPC[18].x, kvPC[19].x)),
                      dot(p, vec4(kvPC[16].y, kvPC[17].y, kvPC[18].y, kvPC[19].y)),
                      dot(p, vec4(kvPC[16].z, kvPC[17].z, kvPC[18].z, kvPC[19].z)));
    if (all(greaterThan(tight.xy, vec2(0.0))) && all(lessThan(tight.xy, vec2(1.0))))
        return kvShadowTest(tight.z, texture(kvSampler6, tight.xy).r);
#ifndef KV_NO_WIDE_MAP
    vec3 wide = vec3(dot(p, vec4(kvPC[20].x, kvPC[21].x, kvPC[22].x, kvPC[23].x)),
                     dot(p, vec4(kvPC[20].y, kvPC[21].y, kvPC[22].y, kvPC[23].y)),
                     dot(p, vec4(kvPC[20].z, kvPC[21].z, kvPC[22].z, kvPC[23].z)));
    if (all(greaterThan(wide.xy, vec2(0.0))) && all(lessThan(wide.xy, vec2(1.0))))
        return kvShadowTest(wide.z, texture(kvSampler7, wide.xy).r);
#endif
    return 1.0;
#endif
}
