// The eye's adaptation in one pass: the measured logarithmic luminance, blurred by the 16 x 16 weights along
// x in c1 to c64 and along y in c65 to c128 (row x of a set takes source texel i by weight x * 16 + i),
// moves the luminance the eye was adapted to towards itself as the exposure pass does. The weights stand for
// the whole row of separable blur passes, so that a software renderer runs one pass where it ran one a blur.
// c0 (speed, scale).
uniform sampler2D kvSampler0; // the measured logarithmic luminance
uniform sampler2D kvSampler1; // the luminance the eye was adapted to
float kvWeight(int first, int row, int i)
{
    return kvPC[first + row * 4 + i / 4][i % 4];
}
void main()
{
    int x = clamp(int(kvTex0.x * 16.0), 0, 15);
    int y = clamp(int(kvTex0.y * 16.0), 0, 15);
    float sum = 0.0;
    for (int j = 0; j < 16; ++j)
    {
        float wy = kvWeight(65, y, j);
        if (wy == 0.0)
            continue;
        float row = 0.0;
        for (int i = 0; i < 16; ++i)
            row += kvWeight(1, x, i) * texelFetch(kvSampler0, ivec2(i, j), 0).r;
        sum += wy * row;
    }
    float current = exp(sum) * kvPC[0].y;
    float last = texture(kvSampler1, kvTex0.xy).r;
    float speed = clamp(kvPC[0].x, 0.0, 1.0);
    kvOut = vec4(max(mix(last, current, speed), 0.0001), 0.0, 0.0, 1.0);
}
