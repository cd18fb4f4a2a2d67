// Skinned shadow casters (riders): the bones place each vertex as in the rider's own shader, and the map
// takes its depth from the light. The bones take four registers each from c16 (48 bones).
void main()
{
    vec4 p = vec4(kvInPosition.xyz, 1.0);
    ivec4 bones = ivec4(kvInBlendIndices * 255.0 + 0.5);
    vec4 w = kvInBlendWeight;
    // A vertex without weights follows the first bone alone.
    float total = w.x + w.y + w.z + w.w;
    w = total > 0.0 ? w / total : vec4(1.0, 0.0, 0.0, 0.0);
    vec3 sp = vec3(0.0);
    for (int i = 0; i < 4; ++i)
    {
        int b = 16 + 4 * clamp(bones[i], 0, 47);
        sp += w[i] * vec3(dot(kvVC[b], p), dot(kvVC[b + 1], p), dot(kvVC[b + 2], p));
    }
    gl_Position = vec4(sp, 1.0) * kvRows(0);
    kvTex0 = kvInTexCoord0;
    kvTex4 = gl_Position;
}
