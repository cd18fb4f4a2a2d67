// Five taps down the texture; c0.y is the distance between taps in texture coordinates.
uniform sampler2D kvSampler0;
void main()
{
    const float kWeights[5] = float[5](0.0625, 0.25, 0.375, 0.25, 0.0625);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 5; ++i)
        sum += kWeights[i] * texture(kvSampler0, kvTex0.xy + vec2(0.0, float(i - 2) * kvPC[0].y));
    kvOut = sum;
}
