// The crowd's people: the outfit's atlas tiles lit by sun and sky; texels under half alpha are cut out.
// Material registers: c8 tint.
uniform sampler2D kvSampler0; // crowd_skinned_diffuse
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy) * kvPC[8];
    if (base.a < 0.5)
        discard;
    vec3 n = normalize(kvTex5.xyz);
    kvOut = vec4(kvHazed(kvLight(base.rgb, n, 0.1, 8.0, kvShadowMaps())), 1.0);
}
