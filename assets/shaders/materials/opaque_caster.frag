// Opaque shadow casters write their depth from the light alone: 0 at the map's near side, 1 (the clear value)
// at its far. Nothing tests their alpha, so no texture is read.
void main()
{
    float depth = kvTex4.w > 0.0 ? clamp(kvTex4.z / kvTex4.w, 0.0, 1.0) : 1.0;
    kvOut = vec4(vec3(depth), 1.0);
}
