// Shared by the material vertex programs. Registers, as every material shader declares them:
//   c0-c3 TransViewProj, c4-c7 Trans, c8-c10 NormalTrans, c11 WorldCameraPos, c12 light_sun_direction,
//   c13-c15 lightscattering_gLS_C1 to C3. Outputs: kvTex3 the clip-space position, kvTex4 world position,
//   kvTex5 world normal, kvTex6 the extinction and kvTex7 the in-scattered light between the point and the
//   camera (kvHaze, in haze.vert, which comes first).
vec3 kvWorldPosition(vec4 p)
{
    return (p * kvRows(4)).xyz;
}

vec3 kvWorldNormal(vec3 n)
{
    return normalize(vec3(dot(kvVC[8].xyz, n), dot(kvVC[9].xyz, n), dot(kvVC[10].xyz, n)) + vec3(0.0, 1e-6, 0.0));
}

void kvPlace(vec4 position, vec3 normal)
{
    gl_Position = position * kvRows(0);
    kvTex3 = gl_Position;
    vec3 world = kvWorldPosition(position);
    kvTex4 = vec4(world, 1.0);
    kvTex5 = vec4(kvWorldNormal(normal), 0.0);
    kvHaze(world);
}
