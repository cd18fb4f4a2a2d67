// Trackside objects: a texture times a tint, lit by sun and sky. Alpha comes from the texture.
// Material registers: c8 tint, c9 (specular, shininess).
uniform sampler2D kvSampler0; // lit_object_diffuse
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy) * kvPC[8];
    vec3 albedo = base.rgb * kvColour0.rgb;
    vec3 n = normalize(kvTex5.xyz);
    // Two-sided: the side towards the camera is lit.
    if (dot(n, kvToCamera()) < 0.0)
        n = -n;
    kvOut = vec4(kvHazed(kvLight(albedo, n, kvPC[9].x, kvPC[9].y, min(min(kvColour0.a, kvShadowMaps()), kvCloudShadow()))), base.a * kvColour0.a);
}
