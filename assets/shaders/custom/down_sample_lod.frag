// One sample from the texture's smallest level: its average colour. c0.x is the level.
uniform sampler2D kvSampler0;
void main()
{
    kvOut = textureLod(kvSampler0, vec2(0.5), kvPC[0].x);
}
