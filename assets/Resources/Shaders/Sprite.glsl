// Sprites: texture times the renderer's colour (per vertex), alpha blended, fogged like the meshes
// around them. Positions arrive in world space.
uniform mat4 _ViewProj;
uniform vec3 _CameraPosition;
uniform vec4 _Color;
uniform vec4 _FogColor;
uniform vec4 _FogParams;

#ifdef VERTEX
#include "Common/WorldVertex.glsl"
#endif

#ifdef FRAGMENT
#include "Common/Surface.glsl"
#include "Common/MainTexture.glsl"
in vec3 vWorldPosition;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c = MainTexture(vUV, MIP_BIAS) * vColor * _Color;
    fragColor = vec4(mix(c.rgb, _FogColor.rgb, FogAmount(distance(vWorldPosition, _CameraPosition))), c.a);
}
#endif
