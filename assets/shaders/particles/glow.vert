// Sparks, their ribbons and glows, drawn added to the picture. Registers: c0-c3 TransViewProj. Inputs: the
// position, the colour with its alpha and texture coordinates 0.
void main()
{
    gl_Position = vec4(kvInPosition.xyz, 1.0) * kvRows(0);
    kvTex0 = vec4(kvInTexCoord0.xy, 0.0, 1.0);
    kvColour0 = kvInColour0;
}
