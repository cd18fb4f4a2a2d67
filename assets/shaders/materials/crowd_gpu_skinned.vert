// People skinned on the graphics card (pit crews and the people of the cut scenes): each vertex follows up
// to four bones, whose skin matrices take four registers each from c16 (48 bones). The atlas coordinates are
// the part's own within its quadrant (named by the third component), moved to the outfit's tile by the
// quadrant's offset in c208 onwards.
vec3 Skin(vec4 rows0, vec4 rows1, vec4 rows2, vec4 p)
{
    return vec3(dot(rows0, p), dot(rows1, p), dot(rows2, p));
}

void main()
{
    vec4 p = vec4(kvInPosition.xyz, 1.0);
    vec4 n = vec4(kvInNormal.xyz, 0.0);
    // The people's models store their bone indices as floats.
    ivec4 bones = ivec4(kvInBlendIndices + 0.5);
    vec4 w = kvInBlendWeight;
    // A vertex without weights follows the first bone alone.
    float total = w.x + w.y + w.z + w.w;
    w = total > 0.0 ? w / total : vec4(1.0, 0.0, 0.0, 0.0);
    vec3 sp = vec3(0.0), sn = vec3(0.0);
    for (int i = 0; i < 4; ++i)
    {
        int b = 16 + 4 * clamp(bones[i], 0, 47);
        sp += w[i] * Skin(kvVC[b], kvVC[b + 1], kvVC[b + 2], p);
        sn += w[i] * Skin(kvVC[b], kvVC[b + 1], kvVC[b + 2], n);
    }
    kvPlace(vec4(sp, 1.0), sn);
    int quadrant = clamp(int(kvInTexCoord0.z + 0.5), 0, 21);
    kvTex0 = vec4(kvInTexCoord0.xy + kvVC[208 + quadrant].xy, 0.0, 0.0);
    kvColour0 = vec4(1.0);
}
