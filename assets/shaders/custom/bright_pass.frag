// Bloom's bright pass: what lies above the threshold, scaled. Drawn into a quarter-size target, so each
// pixel averages a 2 x 2 block of the scene through the linear filter.
uniform sampler2D kvSampler0;
void main()
{
    vec3 c = texture(kvSampler0, kvTex0.xy).rgb;
    kvOut = vec4(max(c - kvPC[0].rgb, vec3(0.0)) * kvPC[1].rgb, 1.0);
}
