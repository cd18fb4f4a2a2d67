// The rubber of a skid mark: the texture's streaks in the mark's colour, as dark as its intensity.
uniform sampler2D kvSampler0;
void main()
{
    vec4 texel = texture(kvSampler0, kvTex0.xy);
    kvOut = vec4(kvColour0.rgb * texel.rgb, texel.a * kvColour0.a);
}
