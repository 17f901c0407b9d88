// The renderer's own resolve of a multisampled colour image (FramebufferCopy): each pixel is the plain
// average of its samples, summed in sample order and then scaled, as the driver's resolve does.
uniform sampler2DMS _Source;
uniform int _SampleCount;

#ifdef VERTEX
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 sum = texelFetch(_Source, pixel, 0);
    for (int i = 1; i < _SampleCount; ++i)
        sum += texelFetch(_Source, pixel, i);
    fragColor = sum * (1.0 / float(_SampleCount));
}
#endif
