// The texture as it is.
uniform sampler2D kvSampler0;
void main()
{
    kvOut = texture(kvSampler0, kvTex0.xy);
}
