// A texture tinted by the vertex colour.
uniform sampler2D kvSampler0;
void main()
{
    kvOut = texture(kvSampler0, kvTex0.xy) * kvColour0;
}
