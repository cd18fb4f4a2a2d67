// Shadow and reflection casters: placed only; texture coordinates kept for alpha-tested cut-outs.
void main()
{
    gl_Position = vec4(kvInPosition.xyz, 1.0) * kvRows(0);
    kvTex0 = kvInTexCoord0;
    kvTex4 = gl_Position;
}
