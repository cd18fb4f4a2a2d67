// Bike paint: the livery under a clear coat that reflects the sky, strongest at grazing angles.
// Material registers: c8 tint, c9 (reflection, fresnel power, specular, shininess); the bike lighting's
// colour scale (alpha in w) in c10 and its glow (strength in w) in c11; the weather's shine in c12.x scales
// the clear coat's reflection and the highlight (kvShine).
// The environment's cube map takes the sky's place in the reflection by its alpha: the default cube is
// transparent, so a race without one reflects the sky as before.
uniform sampler2D kvSampler0; // bike_paint_diffuse
uniform samplerCube kvSampler8; // cloudshadow_cubemap
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy) * kvPC[8];
    vec3 n = normalize(kvTex5.xyz);
    vec3 v = kvToCamera();
    float facing = clamp(dot(n, v), 0.0, 1.0);
    float shine = kvPC[12].x;
    float fresnel = kvShine(kvPC[9].x, shine) * (0.15 + 0.85 * pow(1.0 - facing, max(kvPC[9].y, 1.0)));
    vec3 r = reflect(-v, n);
    vec3 reflected = kvSkyColour(r);
#ifndef KV_SIMPLE_SHADERS
    vec4 room = texture(kvSampler8, r);
    reflected = mix(reflected, room.rgb, room.a);
#endif
    vec3 lit = kvLight(base.rgb * kvColour0.rgb, n, kvShine(kvPC[9].z, shine), kvPC[9].w, kvStaticShadows());
    vec3 shown = mix(lit, reflected, fresnel) * kvPC[10].rgb + kvPC[11].rgb * kvPC[11].w;
    kvOut = vec4(kvHazed(shown), base.a * kvPC[10].w);
}
