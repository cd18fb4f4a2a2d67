// Grass, bushes and tree leaves: alpha-tested cards, lit from both sides, with a tint. They stand beyond the
// walls, where no bike's shadow falls, so they skip the shadow maps' lookups.
// Material registers: c8 tint (alpha 0: untinted).
uniform sampler2D kvSampler0; // vegetation_diffuse
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy);
    vec3 n = normalize(kvTex5.xyz);
    // Two-sided: the side towards the camera is lit.
    if (dot(n, kvToCamera()) < 0.0)
        n = -n;
    vec3 tint = kvPC[8].a > 0.0 ? kvPC[8].rgb : vec3(1.0);
    // Leaves let light through: the back side gets half of the sun.
    vec3 lit = kvLight(base.rgb * tint * kvColour0.rgb, n, 0.0, 1.0, kvColour0.a) +
               base.rgb * kvPC[1].rgb * 0.25 * max(dot(-n, kvPC[3].xyz), 0.0);
    kvOut = vec4(kvHazed(lit), base.a);
}
