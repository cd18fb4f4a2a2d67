// The eye's adaptation: the luminance it is adapted to moves from the last frame's towards the measured
// one (scaled by the exposure scale) by the exposure speed, a fraction a frame. c0 (speed, scale).
uniform sampler2D kvSampler0; // the measured logarithmic luminance
uniform sampler2D kvSampler1; // the luminance the eye was adapted to
void main()
{
    float current = exp(texture(kvSampler0, kvTex0.xy).r) * kvPC[0].y;
    float last = texture(kvSampler1, kvTex0.xy).r;
    float speed = clamp(kvPC[0].x, 0.0, 1.0);
    kvOut = vec4(max(mix(last, current, speed), 0.0001), 0.0, 0.0, 1.0);
}
