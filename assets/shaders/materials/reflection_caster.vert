// Objects seen in the wet track: lit and hazed like the originals, at lower cost.
void main()
{
    kvPlace(vec4(kvInPosition.xyz, 1.0), kvInNormal.xyz);
    kvTex0 = kvInTexCoord0;
    kvColour0 = kvInColour0;
}
