// Smoke and dust: the puff texture tinted by the particle's colour and the scene's light. c0
// dust_intensity_darkening (x: how strongly the texture's density shows, y: how much the puff's core is
// darkened), c1 light_ambient, c2 light_diffuse.
uniform sampler2D kvSampler0;
void main()
{
    vec4 texel = texture(kvSampler0, kvTex0.xy);
    float density = clamp(texel.a * kvPC[0].x, 0.0, 1.0);
    float rim = clamp(0.5 + 0.5 * kvTex1.y, 0.0, 1.0);
    vec3 light = clamp(kvPC[1].rgb + kvPC[2].rgb * (0.35 + 0.4 * rim), 0.0, 1.2);
    vec3 colour = kvColour0.rgb * texel.rgb * light * (1.0 - kvPC[0].y * density * (1.0 - rim));
    kvOut = vec4(colour, clamp(density * kvColour0.a * 8.0, 0.0, 1.0));
}
