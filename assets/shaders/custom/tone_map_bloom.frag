// The final picture: the scene scaled from the luminance the eye is adapted to onto the mid luminance,
// tone-mapped so that white luminance maps to white, shifted towards blue where the eye sees by night, with
// the blurred bloom added. c0 (mid luminance, white luminance squared, blue shift, 1 when the eye adapts),
// c2 (bloom strength). The scene has the destination's size, so each pixel reads its own texel directly,
// without the filtering a lookup by coordinates would work out for each pixel.
uniform sampler2D kvSampler0; // the scene
uniform sampler2D kvSampler1; // the bloom
uniform sampler2D kvSampler2; // the luminance the eye is adapted to
void main()
{
    // The pass's coordinate lies a quarter of a texel into its own texel, in whichever direction the
    // destination's rows run.
    vec3 c = texelFetch(kvSampler0, ivec2(kvTex0.xy * vec2(textureSize(kvSampler0, 0))), 0).rgb;
    float mid = kvPC[0].x;
    float adapted = kvPC[0].w > 0.5 ? max(textureLod(kvSampler2, kvTex0.xy, 0.0).r, 0.0001) : max(mid, 0.0001);
    vec3 scaled = c * (mid / adapted);
    float white2 = max(kvPC[0].y, 0.001);
    vec3 mapped = scaled * (1.0 + scaled / white2) / (1.0 + scaled);
    // Below a quarter of a unit of luminance the eye's rods take over, which see no colour and favour blue.
    const float nightLuminance = 0.25;
    float night = clamp(kvPC[0].z * (1.0 - adapted / nightLuminance), 0.0, 1.0);
    vec3 rods = vec3(dot(mapped, vec3(0.27, 0.67, 0.06))) * vec3(0.86, 0.95, 1.3);
    mapped = mix(mapped, rods, night);
    vec3 bloom = textureLod(kvSampler1, kvTex0.xy, 0.0).rgb * kvPC[2].x;
    kvOut = vec4(mapped + bloom, 1.0);
}
