// A grass bit: the flake's shape from the texture's alpha, coloured by the bit and the scene's light. c1
// light_ambient, c2 light_diffuse.
uniform sampler2D kvSampler0;
void main()
{
    vec4 texel = texture(kvSampler0, kvTex0.xy);
    vec3 light = clamp(kvPC[1].rgb + kvPC[2].rgb * 0.6, 0.0, 1.2);
    kvOut = vec4(kvColour0.rgb * texel.rgb * light, texel.a);
}
