// Drops on the screen. Each quad arrives at its drop's place in the view's units (0..1 from the top left)
// with its corner, size, stretch, direction of travel and alpha; the quad is drawn head first along the
// direction, its tail trailing behind.
void main()
{
    vec2 corner = kvInTexCoord0.xy;
    float size = kvInTexCoord1.x;
    float stretch = kvInTexCoord1.y;
    vec2 along = kvInTexCoord1.zw;
    vec2 across = vec2(-along.y, along.x);
    vec2 offset = across * corner.x * size + along * (corner.y * stretch - 0.5 * (stretch - 1.0)) * size;
    vec2 p = kvInPosition.xy + offset;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
    kvTex0 = vec4(corner * 2.0, 0.0, 1.0);
    kvTex1 = vec4(p, 0.0, 1.0);
    kvColour0 = vec4(1.0, 1.0, 1.0, kvInTexCoord2.x);
}
