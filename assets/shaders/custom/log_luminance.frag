// The eye's measure of one 16 x 16 cell of the scene: the mean of the logarithms of four luminances half a
// cell apart, each kept between the min and max luminance. c0 (min, max luminance), c1 and c2 the four
// offsets as pairs.
uniform sampler2D kvSampler0;
void main()
{
    const vec3 weights = vec3(0.27, 0.67, 0.06);
    // The logarithm of zero has no value: the darkest scene counts as one ten-thousandth.
    float low = max(kvPC[0].x, 0.0001), high = max(kvPC[0].y, low);
    vec2 offsets[4] = vec2[4](kvPC[1].xy, kvPC[1].zw, kvPC[2].xy, kvPC[2].zw);
    float sum = 0.0;
    for (int i = 0; i < 4; ++i)
        sum += log(clamp(dot(texture(kvSampler0, kvTex0.xy + offsets[i]).rgb, weights), low, high));
    kvOut = vec4(sum * 0.25, 0.0, 0.0, 1.0);
}
