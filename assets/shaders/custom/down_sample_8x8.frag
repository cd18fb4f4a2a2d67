// The scene reduced to an eighth in one pass: each pixel the mean of its 8 x 8 block, taken as 16 filtered
// taps that each fall between four texels, as three halvings in a row would give it. c0 (the target's width
// and height in pixels, one source texel's width and height in coordinates).
uniform sampler2D kvSampler0;
void main()
{
    // The block's first texel, wherever within its pixel the pass's coordinate falls.
    vec2 start = floor(kvTex0.xy * kvPC[0].xy + 0.25) / kvPC[0].xy;
    vec4 sum = vec4(0.0);
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a)
            sum += texture(kvSampler0, start + vec2(float(2 * a + 1), float(2 * b + 1)) * kvPC[0].zw);
    kvOut = sum * (1.0 / 16.0);
}
