// Shared by the material vertex programs. Registers, as every material shader declares them:
//   c0-c3 TransViewProj, c4-c7 Trans, c8-c10 NormalTrans, c11 WorldCameraPos, c12 light_sun_direction,
//   c13-c15 lightscattering_gLS_C1 to C3. Outputs: kvTex3 the clip-space position, kvTex4 world position,
//   kvTex5 world normal, kvTex6 the extinction and kvTex7 the in-scattered light between the point and the
//   camera.
vec3 kvWorldPosition(vec4 p)
{
    return (p * kvRows(4)).xyz;
}

vec3 kvWorldNormal(vec3 n)
{
    return normalize(vec3(dot(kvVC[8].xyz, n), dot(kvVC[9].xyz, n), dot(kvVC[10].xyz, n)) + vec3(0.0, 1e-6, 0.0));
}

// Daylight scattering: light lost along the view ray, and sunlight scattered into it (Rayleigh and Mie).
void kvHaze(vec3 world)
{
    vec3 toCamera = kvVC[11].xyz - world;
    float distance = length(toCamera);
    vec3 v = distance > 0.0 ? toCamera / distance : vec3(0.0, 0.0, 1.0);
    vec3 extinction = exp(-distance * kvVC[13].xyz);
    // c is -1 looking straight into the sun, where the Mie term peaks; the sum stays positive so that no
    // colour becomes NaN.
    float c = dot(kvVC[12].xyz, v);
    float k = max(c + kvVC[13].w, 0.001);
    float mie = sqrt(k) / k;
    float rayleigh = c * c + 1.0;
    kvTex6 = vec4(extinction, 1.0);
    kvTex7 = vec4((rayleigh * kvVC[14].xyz + mie * kvVC[15].xyz) * (1.0 - extinction), 0.0);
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
