// Skid-mark strips lying on the ground. Registers: c0-c3 TransViewProj. Inputs: the corner's position,
// texture coordinates 0, the colour (rgb) and the segment's intensity (texture coordinates 1).
void main()
{
    gl_Position = vec4(kvInPosition.xyz, 1.0) * kvRows(0);
    kvTex0 = vec4(kvInTexCoord0.xy, 0.0, 1.0);
    kvColour0 = vec4(kvInColour0.rgb, kvInTexCoord1.x);
}
