// The renderer's own copy of the opaque image and its depth into the sprites' multisampled buffers
// (FramebufferCopy): one fragment a pixel, whose colour and depth go to every one of its samples.
uniform sampler2D _Source;      // colour
uniform sampler2D _SourceDepth; // depth (a depth-stencil texture reads as its depth)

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
    fragColor = texelFetch(_Source, pixel, 0);
    gl_FragDepth = texelFetch(_SourceDepth, pixel, 0).r;
}
#endif
