// The crowd's far people: a quad of the imposter atlas standing on its point. Its corner offsets (metres,
// scaled by w) turn it to the camera about the vertical; a quad already turned on the processor has offsets
// of 0. Registers: c0-c3 TransViewProj, c4 WorldCameraRight, c11-c15 the haze's (haze.vert). Inputs: the
// point, the tile's coordinates (texture coordinates 0) and the offsets, w and alpha (texture coordinates 1).
void main()
{
    vec3 right = vec3(kvVC[4].x, 0.0, kvVC[4].z);
    float l = length(right);
    right = l > 0.0 ? right / l : vec3(1.0, 0.0, 0.0);
    vec2 corner = kvInTexCoord1.xy * kvInTexCoord1.z;
    vec3 world = kvInPosition.xyz + right * corner.x + vec3(0.0, corner.y, 0.0);
    gl_Position = vec4(world, 1.0) * kvRows(0);
    kvTex0 = vec4(kvInTexCoord0.xy, 0.0, 1.0);
    kvColour0 = vec4(1.0, 1.0, 1.0, kvInTexCoord1.w);
    kvHaze(world);
}
