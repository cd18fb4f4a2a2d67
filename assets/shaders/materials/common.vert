// Shared by the material vertex programs. Registers, as every material shader declares them:
//   c0-c3 TransViewProj, c4-c7 Trans, c8-c10 NormalTrans, c11 WorldCameraPos, c12 light_sun_direction,
//   c13-c15 lightscattering_gLS_C1 to C3, c240-c243 and c244-c247 the world-to-map rows of the tight and the
//   wide shadow map, c248 and c249 the cloud shadow's rows for u and v. Outputs: kvTex3 the clip-space
//   position, kvTex4 world position, kvTex5 world normal, kvTex6 the extinction and kvTex7 the in-scattered
//   light between the point and the camera (kvHaze, in haze.vert, which comes first); kvTex2.xyz and
//   kvColour1.xyz the point in the tight and the wide shadow map, kvTex2.w and kvColour1.w its cloud
//   shadow coordinates.
vec3 kvWorldPosition(vec4 p)
{
    return (p * kvRows(4)).xyz;
}

vec3 kvWorldNormal(vec3 n)
{
    return normalize(vec3(dot(kvVC[8].xyz, n), dot(kvVC[9].xyz, n), dot(kvVC[10].xyz, n)) + vec3(0.0, 1e-6, 0.0));
}

// A world point in the shadow map whose four world-to-map registers start at row.
vec3 kvShadowMapPoint(vec4 p, int row)
{
    return vec3(dot(p, vec4(kvVC[row].x, kvVC[row + 1].x, kvVC[row + 2].x, kvVC[row + 3].x)),
                dot(p, vec4(kvVC[row].y, kvVC[row + 1].y, kvVC[row + 2].y, kvVC[row + 3].y)),
                dot(p, vec4(kvVC[row].z, kvVC[row + 1].z, kvVC[row + 2].z, kvVC[row + 3].z)));
}

void kvPlace(vec4 position, vec3 normal)
{
    gl_Position = position * kvRows(0);
    kvTex3 = gl_Position;
    vec3 world = kvWorldPosition(position);
    kvTex4 = vec4(world, 1.0);
    kvTex5 = vec4(kvWorldNormal(normal), 0.0);
    kvTex2 = vec4(kvShadowMapPoint(kvTex4, 240), dot(world, kvVC[248].xyz) + kvVC[248].w);
    kvColour1 = vec4(kvShadowMapPoint(kvTex4, 244), dot(world, kvVC[249].xyz) + kvVC[249].w);
    kvHaze(world);
}
