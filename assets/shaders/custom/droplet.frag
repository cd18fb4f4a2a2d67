// A drop of water on the lens: a round bead that bends the picture behind it and catches a little light.
// Sampler 0 is the copy of the view; c0 holds the normal scale (how far the bead bends the picture) and
// the alpha scale (how sharp its rim is).
uniform sampler2D kvSampler0; // DropletShader_framebuffertexture
void main()
{
    vec2 q = kvTex0.xy;
    float r2 = dot(q, q);
    if (r2 >= 1.0)
        discard;
    float height = sqrt(1.0 - r2);
    vec3 normal = normalize(vec3(q, height));
    vec2 bent = clamp(kvTex1.xy + normal.xy * kvPC[0].x, vec2(0.0), vec2(1.0));
    vec3 seen = texture(kvSampler0, bent).rgb;
    // Light from above catches the top of the bead; its lower rim is darker.
    float rim = clamp((1.0 - r2) * kvPC[0].y, 0.0, 1.0);
    float light = pow(max(dot(normal, normalize(vec3(-0.3, -0.6, 0.75))), 0.0), 24.0);
    vec3 colour = seen * (0.85 + 0.15 * height) + vec3(light * 0.6);
    kvOut = vec4(colour, rim * kvColour0.a);
}
