// Depth of field: the sharp and the blurred scene mixed by how far each pixel lies from the focus distance,
// over the focus range. c0 (focus distance, 1 / focus range, near clip distance, the projection's third
// diagonal element), c1 (1 for a floating-point depth texture).
uniform sampler2D kvSampler0; // the scene, sharp
uniform sampler2D kvSampler1; // the scene, blurred
uniform sampler2D kvSampler2; // the scene's depth
void main()
{
    float depth = texture(kvSampler2, kvTex0.xy).r;
    // Depth is m22 (1 - near / distance) with the projection used; the far plane stays at a great distance.
    float m22 = kvPC[0].w;
    float distance = kvPC[0].z * m22 / max(m22 - depth, 0.000001);
    float blur = clamp(abs(distance - kvPC[0].x) * kvPC[0].y, 0.0, 1.0);
    vec3 sharp = texture(kvSampler0, kvTex0.xy).rgb;
    vec3 blurred = texture(kvSampler1, kvTex0.xy).rgb;
    kvOut = vec4(mix(sharp, blurred, blur), 1.0);
}
