// The renderer's own nearest-texel stretch of a whole image over a whole target (FramebufferCopy): each
// pixel takes the texel under its centre. The renderer uses it only where no centre falls on a texel edge
// (FramebufferCopy::StretchMatchesTheDrivers), and there any rounding picks the driver's blit's texel.
uniform sampler2D _Source;
uniform vec4 _SourceScale; // (source width / target width, source height / target height, 0, 0)

#ifdef VERTEX
void main() {
    // One triangle over the whole target: (-1, -1), (3, -1), (-1, 3).
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy * _SourceScale.xy);
    fragColor = texelFetch(_Source, min(texel, textureSize(_Source, 0) - 1), 0);
}
#endif
