// Daylight scattering between a point and the camera: light lost along the view ray, and sunlight scattered
// into it (Rayleigh and Mie). Put in front of every material vertex program and of the others that haze.
// Registers: c11 WorldCameraPos, c12 light_sun_direction, c13-c15 lightscattering_gLS_C1 to C3. Outputs:
// kvTex6 the extinction, kvTex7 the in-scattered light; the pixel scales its colour by the one and adds the
// other.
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
