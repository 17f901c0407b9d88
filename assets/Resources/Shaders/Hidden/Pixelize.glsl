// The pixelation pass's copy down to the block grid: drawn into a target of _BlockCount texels, each
// texel is the average of the camera image's pixels under its block, each weighed by the share of it that
// the block covers. Every block is one flat colour (an old low-resolution screen shows hard pixels), and a
// detail thinner than a block shows as its share of the block instead of vanishing or jumping as it moves
// over the grid. The renderer usually draws the camera at the grid's own size (its samples already
// averaged), and then this is a plain copy.
uniform sampler2D _MainTex; // the camera image
uniform vec4 _BlockCount;   // (columns, rows, 0, 0)
uniform vec4 _BlockSize;    // (1 / columns, 1 / rows, 0, 0) in texture coordinates

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
out vec2 vUV;
void main() {
    vUV = aUV;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec2 block = min(floor(vUV * _BlockCount.xy), _BlockCount.xy - 1.0);
    ivec2 size = textureSize(_MainTex, 0);
    // The block's extent in source pixels, and the pixels it touches.
    vec2 lo = block * _BlockSize.xy * vec2(size);
    vec2 hi = lo + _BlockSize.xy * vec2(size);
    ivec2 first = clamp(ivec2(floor(lo)), ivec2(0), size - 1);
    ivec2 last = clamp(ivec2(ceil(hi)) - 1, first, size - 1);
    vec4 sum = vec4(0.0);
    float weight = 0.0;
    for (int y = first.y; y <= last.y; ++y) {
        float wy = min(hi.y, float(y + 1)) - max(lo.y, float(y));
        for (int x = first.x; x <= last.x; ++x) {
            float w = max(min(hi.x, float(x + 1)) - max(lo.x, float(x)), 0.0) * max(wy, 0.0);
            sum += texelFetch(_MainTex, ivec2(x, y), 0) * w;
            weight += w;
        }
    }
    fragColor = weight > 0.0 ? sum / weight : texelFetch(_MainTex, first, 0);
}
#endif
