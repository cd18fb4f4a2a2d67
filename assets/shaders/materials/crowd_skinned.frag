// The crowd's people: the outfit's atlas tiles lit by sun and sky. The atlas is opaque and the people too
// small to show a shadow's detail, so the pixel neither cuts out nor reads the shadow maps, which keeps a
// software renderer's depth test early.
// Material registers: c8 tint.
uniform sampler2D kvSampler0; // crowd_skinned_diffuse
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy) * kvPC[8];
    vec3 n = normalize(kvTex5.xyz);
    kvOut = vec4(kvHazed(kvLight(base.rgb, n, 0.1, 8.0, 1.0)), 1.0);
}
