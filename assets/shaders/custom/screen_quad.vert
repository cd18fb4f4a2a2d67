// Screen-aligned quads: positions arrive in clip space, coordinates and colour pass through.
void main()
{
    gl_Position = vec4(kvInPosition.xyz, 1.0);
    kvTex0 = kvInTexCoord0;
    kvColour0 = kvInColour0;
}
