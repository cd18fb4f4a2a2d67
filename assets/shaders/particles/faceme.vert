// Camera-facing quads of the smoke and dust puffs. Registers: c0-c3 TransViewProj, c4 ObjectCameraRight,
// c5 ObjectCameraUp. Inputs: the particle's position, its corner vector (normal), texture coordinates 0,
// the colour with the particle's alpha, the signed half-size offset (texture coordinates 1) and the
// rotation (texture coordinates 2).
void main()
{
    float r = kvInTexCoord2.x;
    vec2 o = kvInTexCoord1.xy;
    vec2 turned = vec2(cos(r) * o.x - sin(r) * o.y, sin(r) * o.x + cos(r) * o.y);
    // The culling keeps one winding on the screen, and which way the camera's right axis runs across the
    // screen depends on the camera (and on a mirrored view): the quad is laid out so that it always faces it.
    vec2 right = (vec4(kvVC[4].xyz, 0.0) * kvRows(0)).xy;
    vec2 up = (vec4(kvVC[5].xyz, 0.0) * kvRows(0)).xy;
    float facing = right.x * up.y - right.y * up.x < 0.0 ? 1.0 : -1.0;
    vec3 world = kvInPosition.xyz + kvVC[4].xyz * (facing * turned.x) + kvVC[5].xyz * turned.y;
    gl_Position = vec4(world, 1.0) * kvRows(0);
    kvTex0 = vec4(kvInTexCoord0.xy, 0.0, 1.0);
    // The corner vectors lean the lighting of the puff's rim towards the sky.
    kvTex1 = vec4(kvInNormal.xyz, 0.0);
    kvColour0 = kvInColour0;
}
