// Tree trunks and crowns: placed like lit objects, bending with the wind more the higher they reach.
// c16 the tree's foot, c17-c32 the four wind matrices (rows); each tree follows one of them.
void main()
{
    vec3 foot = kvVC[16].xyz;
    vec3 local = kvInPosition.xyz - foot;
    int matrix = int(mod(floor(foot.x * 0.37 + foot.z * 0.61), 4.0));
    vec3 swayed = (kvRows(17 + 4 * matrix) * vec4(local, 0.0)).xyz;
    // The foot stays put; the sway grows with the square of the height, to a third of the wind's turn.
    float bend = clamp(local.y / 14.0, 0.0, 1.0);
    vec3 p = kvInPosition.xyz + (swayed - local) * (bend * bend * 0.35);
    kvPlace(vec4(p, 1.0), kvInNormal.xyz);
    kvTex0 = kvInTexCoord0;
    kvTex1 = kvInTexCoord1;
    kvColour0 = kvInColour0;
}
