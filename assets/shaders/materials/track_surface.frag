// The track: a base texture with a detail texture repeated over it. The vertex colour carries baked
// light: rgb the occlusion, alpha the sun's visibility (0 in a static shadow).
// Material registers: c8 (detail repeat, detail strength, specular, shininess).
uniform sampler2D kvSampler0; // track_surface_diffuse
uniform sampler2D kvSampler1; // track_surface_detail
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy);
    vec3 detail = texture(kvSampler1, kvTex0.xy * kvPC[8].x).rgb * 2.0;
    vec3 albedo = base.rgb * mix(vec3(1.0), detail, kvPC[8].y) * kvColour0.rgb;
    vec3 n = normalize(kvTex5.xyz);
    kvOut = vec4(kvHazed(kvLight(albedo, n, kvPC[8].z, kvPC[8].w, min(kvColour0.a, kvShadowMaps()))), base.a);
}
