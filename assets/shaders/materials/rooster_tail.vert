// The spray plumes behind the bikes in the rain. c16 holds the texture's scroll per tick and the ticks the
// race has run; the vertex colour's alpha thins the plume towards its edges.
void main()
{
    kvPlace(vec4(kvInPosition.xyz, 1.0), kvInNormal.xyz);
    kvTex0 = vec4(kvInTexCoord0.x + fract(kvVC[16].x * kvVC[16].y), kvInTexCoord0.y, 0.0, 1.0);
    kvColour0 = kvInColour0;
}
