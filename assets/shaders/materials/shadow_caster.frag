// Shadow casters write their depth from the light: 0 at the map's near side, 1 (the clear value) at its far.
uniform sampler2D kvSampler0; // the caster's texture, for its alpha
void main()
{
    float depth = kvTex4.w > 0.0 ? clamp(kvTex4.z / kvTex4.w, 0.0, 1.0) : 1.0;
    kvOut = vec4(vec3(depth), texture(kvSampler0, kvTex0.xy).a);
}
