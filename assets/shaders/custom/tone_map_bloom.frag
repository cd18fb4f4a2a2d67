// The final picture: the scene scaled to the eye's exposure and tone-mapped so that white luminance maps to
// white, with the blurred bloom added. c0 (mid luminance, white luminance squared, blue shift, 0),
// c1 (average luminance), c2 (bloom strength).
uniform sampler2D kvSampler0; // the scene
uniform sampler2D kvSampler1; // the bloom
void main()
{
    vec3 c = texture(kvSampler0, kvTex0.xy).rgb;
    float average = max(kvPC[1].x, 0.001);
    vec3 scaled = c * (kvPC[0].x / average);
    float white2 = max(kvPC[0].y, 0.001);
    vec3 mapped = scaled * (1.0 + scaled / white2) / (1.0 + scaled);
    vec3 bloom = texture(kvSampler1, kvTex0.xy).rgb * kvPC[2].x;
    kvOut = vec4(mapped + bloom, 1.0);
}
