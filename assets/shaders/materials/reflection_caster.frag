// The reflected image: diffuse light only.
uniform sampler2D kvSampler0; // the caster's texture
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy);
    vec3 n = normalize(kvTex5.xyz);
    kvOut = vec4(kvHazed(kvLight(base.rgb * kvColour0.rgb, n, 0.0, 1.0, kvColour0.a)), base.a);
}
