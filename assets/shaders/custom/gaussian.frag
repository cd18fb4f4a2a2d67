// A Gaussian blur along one axis: 13 taps of (u offset, v offset, weight) in c0 to c12.
uniform sampler2D kvSampler0;
void main()
{
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 13; ++i)
        sum += texture(kvSampler0, kvTex0.xy + kvPC[i].xy).rgb * kvPC[i].z;
    kvOut = vec4(sum, 1.0);
}
