// A bike's parts other than its paint: frame, engine, wheels, tyres, screens and the cockpit's clocks. A
// texture times a tint, lit as the trackside objects are. Alpha comes from the texture.
// Material registers: c8 tint, c9 (specular, shininess); the weather's shine in c12.x scales the highlight
// (kvShine).
uniform sampler2D kvSampler0; // bike_part_diffuse
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy) * kvPC[8];
    vec3 albedo = base.rgb * kvColour0.rgb;
    vec3 n = normalize(kvTex5.xyz);
    // Two-sided: the side towards the camera is lit.
    if (dot(n, kvToCamera()) < 0.0)
        n = -n;
    float specular = kvShine(kvPC[9].x, kvPC[12].x);
    kvOut = vec4(kvHazed(kvLight(albedo, n, specular, kvPC[9].y, min(min(kvColour0.a, kvShadowMaps()), kvCloudShadow()))), base.a * kvColour0.a);
}
