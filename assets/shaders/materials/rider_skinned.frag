// Riders' leathers and helmets: a texture lit by sun and sky, with a soft sheen.
// Material registers: c8 tint, c9 (specular, shininess).
uniform sampler2D kvSampler0; // rider_skinned_diffuse
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy) * kvPC[8];
    vec3 n = normalize(kvTex5.xyz);
    kvOut = vec4(kvHazed(kvLight(base.rgb * kvColour0.rgb, n, kvPC[9].x, kvPC[9].y, kvStaticShadows())), base.a);
}
