// The crowd's people: posed on the processor, so the vertex only needs placing and lighting.
void main()
{
    kvPlace(vec4(kvInPosition.xyz, 1.0), kvInNormal.xyz);
    kvTex0 = kvInTexCoord0;
    kvColour0 = vec4(1.0);
}
