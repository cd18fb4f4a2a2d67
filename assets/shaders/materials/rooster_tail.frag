// Spray: the mist texture, lit mostly by the sky, fading out by the tail's fade (c9.x: 1 invisible).
// c8 tints it.
uniform sampler2D kvSampler0; // rooster_tail_diffuse
void main()
{
    vec4 mist = texture(kvSampler0, kvTex0.xy);
    vec3 n = normalize(kvTex5.xyz);
    vec3 lit = mist.rgb * kvPC[8].rgb * (kvPC[0].rgb * 1.4 + kvPC[1].rgb * (0.35 + 0.35 * max(dot(n, kvPC[3].xyz), 0.0)));
    float alpha = mist.a * kvColour0.a * kvPC[8].a * clamp(1.0 - kvPC[9].x, 0.0, 1.0);
    kvOut = vec4(kvHazed(lit), alpha);
}
