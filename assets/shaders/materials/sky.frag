// The sky: its texture scaled by the track's sky brightness, blended towards the haze at the horizon.
// c8: a lightning flash's colour, and in w its strength.
uniform sampler2D kvSampler0; // sky_texture
void main()
{
    vec3 d = normalize(kvTex4.xyz - kvPC[4].xyz);
    vec4 tex = texture(kvSampler0, kvTex0.xy);
    float brightness = kvPC[5].x > 0.0 ? kvPC[5].x : 1.0;
    vec3 sky = mix(kvSkyColour(d), tex.rgb * brightness, tex.a);
    // A lightning flash lights the clouds from within: its colour adds to the whole sky.
    kvOut = vec4(sky * kvColour0.rgb + kvPC[8].rgb * clamp(kvPC[8].w, 0.0, 1.0), 1.0);
}
