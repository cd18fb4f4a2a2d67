// Whatever a material could not find its shader for: placed like any object, drawn in one loud colour.
void main()
{
    gl_Position = vec4(kvInPosition.xyz, 1.0) * kvRows(0); // TransViewProj
}
