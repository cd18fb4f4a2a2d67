// Camera-facing quads of the smoke and dust puffs. Registers: c0-c3 TransViewProj, c4 ObjectCameraRight,
// c5 ObjectCameraUp. Inputs: the particle's position, its corner vector (normal), texture coordinates 0,
// the colour with the particle's alpha, the signed half-size offset (texture coordinates 1) and the
// rotation (texture coordinates 2).
void main()
{
    float r = kvInTexCoord2.x;
    vec2 o = kvInTexCoord1.xy;
    vec2 turned = vec2(cos(r) * o.x - sin(r) * o.y, sin(r) * o.x + cos(r) * o.y);
    vec3 world = kvInPosition.xyz + kvVC[4].xyz * turned.x + kvVC[5].xyz * turned.y;
    gl_Position = vec4(world, 1.0) * kvRows(0);
    kvTex0 = vec4(kvInTexCoord0.xy, 0.0, 1.0);
    // The corner vectors lean the lighting of the puff's rim towards the sky.
    kvTex1 = vec4(kvInNormal.xyz, 0.0);
    kvColour0 = kvInColour0;
}
