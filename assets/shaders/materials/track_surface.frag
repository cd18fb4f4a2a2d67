// The track: a base texture with a detail texture repeated over it. The vertex colour carries baked
// light: rgb the occlusion, alpha the sun's visibility (0 in a static shadow).
// Material registers: c8 (detail repeat, detail strength, specular, shininess). In rain the wet surface
// also shows the reflection (sampler 2, the picture from the mirrored camera) by the fade in c10.x; without
// one (KV_NO_REFLECTION) its lookup is compiled out.
uniform sampler2D kvSampler0; // track_surface_diffuse
uniform sampler2D kvSampler1; // track_surface_detail
uniform sampler2D kvSampler2; // track_reflection_reflecttexture
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy);
    vec3 detail = texture(kvSampler1, kvTex0.xy * kvPC[8].x).rgb * 2.0;
    vec3 albedo = base.rgb * mix(vec3(1.0), detail, kvPC[8].y) * kvColour0.rgb;
    vec3 n = normalize(kvTex5.xyz);
    vec3 lit = kvLight(albedo, n, kvPC[8].z, kvPC[8].w, min(min(kvColour0.a, kvShadowMaps()), kvCloudShadow()));
#ifndef KV_NO_REFLECTION
    float wet = clamp(kvPC[10].x, 0.0, 1.0) * 0.6;
    if (wet > 0.0)
    {
        // The reflection lies where the surface is seen on the screen.
        vec2 screen = kvTex3.xy / kvTex3.w * vec2(0.5, -0.5) + 0.5;
        lit = mix(lit, texture(kvSampler2, screen).rgb, wet);
    }
#endif
    kvOut = vec4(kvHazed(lit), base.a);
}
