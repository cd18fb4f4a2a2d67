// The sky dome, centred on the camera: placed at the far plane, never hazed.
void main()
{
    vec4 p = vec4(kvInPosition.xyz, 1.0) * kvRows(0);
    // Just inside the far plane, so that the cleared depth still lets it through.
    gl_Position = vec4(p.xy, p.w * 0.99999, p.w);
    kvTex4 = vec4(kvWorldPosition(vec4(kvInPosition.xyz, 1.0)), 1.0);
    kvTex0 = kvInTexCoord0;
    kvColour0 = kvInColour0;
}
