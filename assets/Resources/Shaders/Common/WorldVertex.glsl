// The vertex stage of the shaders whose positions arrive in world space, already placed by the renderer
// (sprites, particles): the position, texture coordinates, colour (and layer) passed on, the position projected.
// Included inside #ifdef VERTEX; the including shader declares `uniform mat4 _ViewProj`.
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
out vec3 vWorldPosition;
out vec2 vUV;
out vec4 vColor;
#ifdef TEXTURE_ARRAY
layout(location = 4) in float aLayer; // the layer of the array texture (Common/MainTexture.glsl)
flat out float vLayer;
#endif
void main() {
#ifdef TEXTURE_ARRAY
    vLayer = aLayer;
#endif
    vWorldPosition = aPosition;
    vUV = aUV;
    vColor = aColor;
    gl_Position = _ViewProj * vec4(aPosition, 1.0);
}
