// Track surfaces, trackside objects, bikes: a textured lit surface with two texture coordinates.
void main()
{
    kvPlace(vec4(kvInPosition.xyz, 1.0), kvInNormal.xyz);
    kvTex0 = kvInTexCoord0;
    kvTex1 = kvInTexCoord1;
    kvColour0 = kvInColour0;
}
