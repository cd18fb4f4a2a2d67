// The crowd's far people: the tile's picture, hazed by the distance to the camera (the tile itself was lit
// close up) and faded by the quad's alpha. What the exemplar left empty has alpha 0, which the alpha test
// drops.
uniform sampler2D kvSampler0; // crowd_imposter_texture_texture
void main()
{
    vec4 c = texture(kvSampler0, kvTex0.xy);
    kvOut = vec4(c.rgb * kvTex6.rgb + kvTex7.rgb, c.a * kvColour0.a);
}
