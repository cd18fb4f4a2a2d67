void main()
{
    kvOut = vec4(1.0, 0.0, 1.0, 1.0);
}
