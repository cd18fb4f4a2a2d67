// Riders' leathers and helmets: a texture lit by sun and sky, with a soft sheen.
// Material registers: c8 tint, c9 (specular, shininess); the bike lighting's colour scale (alpha in w) in
// c10 and its glow (strength in w) in c11; the weather's shine in c12.x scales the sheen (kvShine).
uniform sampler2D kvSampler0; // rider_skinned_diffuse
void main()
{
    vec4 base = texture(kvSampler0, kvTex0.xy) * kvPC[8];
    vec3 n = normalize(kvTex5.xyz);
    vec3 lit = kvLight(base.rgb * kvColour0.rgb, n, kvShine(kvPC[9].x, kvPC[12].x), kvPC[9].y, kvStaticShadows());
    kvOut = vec4(kvHazed(lit * kvPC[10].rgb + kvPC[11].rgb * kvPC[11].w), base.a * kvPC[10].w);
}
