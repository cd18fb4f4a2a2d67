// Shared by the material pixel programs. Registers: c0 light_ambient, c1 light_diffuse, c2 light_specular
// (w: the default shininess), c3 light_sun_direction (towards the sun), c4 WorldCameraPos, c5 sky_brightness.
// The material's own registers start at c8.
vec3 kvToCamera()
{
    return normalize(kvPC[4].xyz - kvTex4.xyz);
}

// Sun and sky on a surface. sun: 0 in shadow, 1 in full sun.
vec3 kvLight(vec3 albedo, vec3 n, float specular, float shininess, float sun)
{
    vec3 l = kvPC[3].xyz;
    vec3 v = kvToCamera();
    float diffuse = max(dot(n, l), 0.0);
    // Sky ambient: brighter from above than from the ground's bounce.
    vec3 ambient = kvPC[0].rgb * (0.7 + 0.3 * n.y);
    vec3 h = normalize(l + v);
    float highlight = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), max(shininess, 1.0)) : 0.0;
    return albedo * (ambient + kvPC[1].rgb * diffuse * sun) + kvPC[2].rgb * (specular * highlight * sun);
}

vec3 kvHazed(vec3 colour)
{
    return colour * kvTex6.rgb + kvTex7.rgb;
}

// The sky seen along a world direction, for reflections: the haze colour near the horizon.
vec3 kvSkyColour(vec3 d)
{
    float up = clamp(d.y, 0.0, 1.0);
    vec3 zenith = kvPC[0].rgb * 1.6;
    vec3 horizon = kvPC[0].rgb * 0.9 + kvPC[1].rgb * 0.25;
    vec3 ground = kvPC[0].rgb * 0.35;
    vec3 sky = d.y >= 0.0 ? mix(horizon, zenith, sqrt(up)) : mix(horizon, ground, clamp(-d.y * 4.0, 0.0, 1.0));
    float sun = pow(max(dot(d, kvPC[3].xyz), 0.0), 200.0);
    return sky + kvPC[1].rgb * sun * 2.0;
}
