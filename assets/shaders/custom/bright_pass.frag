// Bloom's bright pass: what lies above the threshold, scaled. c0 threshold, c1 scale (colours), c2 and c3
// the same for the alpha channel, c4.x mid luminance, c5.x how far the eye's exposure applies (0 = not).
uniform sampler2D kvSampler0; // the scene, reduced
uniform sampler2D kvSampler1; // the luminance the eye is adapted to
void main()
{
    vec4 c = texture(kvSampler0, kvTex0.xy);
    float adapted = max(texture(kvSampler1, kvTex0.xy).r, 0.0001);
    vec3 exposed = c.rgb * mix(1.0, kvPC[4].x / adapted, clamp(kvPC[5].x, 0.0, 1.0));
    vec3 bright = max(exposed - kvPC[0].rgb, vec3(0.0)) * kvPC[1].rgb;
    float alpha = max(c.a - kvPC[2].r, 0.0) * kvPC[3].r;
    kvOut = vec4(bright, alpha);
}
