// Light added by a spark: the texture's brightness in the spark's colour.
uniform sampler2D kvSampler0;
void main()
{
    vec4 texel = texture(kvSampler0, kvTex0.xy);
    kvOut = vec4(kvColour0.rgb * texel.rgb, texel.a * kvColour0.a);
}
