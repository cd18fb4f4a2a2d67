// A level of a mip chain from the level above it: at the middle of each 2 x 2 block of texels the bilinear
// sample is their average. c0.w is the level read.
uniform sampler2D kvSampler0;
void main()
{
    kvOut = textureLod(kvSampler0, kvTex0.xy, kvPC[0].w);
}
