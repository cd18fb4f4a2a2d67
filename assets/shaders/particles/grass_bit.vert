// Grass bits: small flakes turned towards the camera and spun by their angle. Registers: c0-c3
// TransViewProj, c4 ObjectCameraRight, c5 ObjectCameraUp. Inputs: the bit's position, texture coordinates 0,
// the colour, the signed half-extents (texture coordinates 1) and the angle (texture coordinates 2).
void main()
{
    float a = kvInTexCoord2.x;
    vec2 o = kvInTexCoord1.xy;
    vec2 turned = vec2(cos(a) * o.x - sin(a) * o.y, sin(a) * o.x + cos(a) * o.y);
    vec3 world = kvInPosition.xyz + kvVC[4].xyz * turned.x + kvVC[5].xyz * turned.y;
    gl_Position = vec4(world, 1.0) * kvRows(0);
    kvTex0 = vec4(kvInTexCoord0.xy, 0.0, 1.0);
    kvColour0 = vec4(kvInColour0.rgb, 1.0);
}
