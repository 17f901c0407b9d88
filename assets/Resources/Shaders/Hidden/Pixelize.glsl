// The pixelation pass's copy down to the block grid: drawn into a target of _BlockCount texels, each
// texel takes the one source pixel under its block's centre, so that every block is one flat colour
// (no averaging: an old low-resolution screen shows hard pixels, and thin bright lines still show).
uniform sampler2D _MainTex; // the camera image
uniform vec4 _BlockCount;   // (columns, rows, 0, 0)
uniform vec4 _BlockSize;    // (1 / columns, 1 / rows, 0, 0) in texture coordinates
uniform vec4 _HalfBlockSize; // half of _BlockSize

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
    vec2 centre = block * _BlockSize.xy + _HalfBlockSize.xy;
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 texel = clamp(ivec2(floor(centre * vec2(size))), ivec2(0), size - 1);
    fragColor = texelFetch(_MainTex, texel, 0);
}
#endif
