// Sprites: texture times the renderer's colour (per vertex), alpha blended, fogged like the meshes
// around them. Positions arrive in world space.
uniform mat4 _ViewProj;
uniform vec3 _CameraPosition;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _FogColor;
uniform vec4 _FogParams;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
out vec3 vWorldPosition;
out vec2 vUV;
out vec4 vColor;
void main() {
    vWorldPosition = aPosition;
    vUV = aUV;
    vColor = aColor;
    gl_Position = _ViewProj * vec4(aPosition, 1.0);
}
#endif

#ifdef FRAGMENT
#include "Common/Surface.glsl"
in vec3 vWorldPosition;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUV, MIP_BIAS) * vColor * _Color;
    fragColor = vec4(mix(c.rgb, _FogColor.rgb, FogAmount(distance(vWorldPosition, _CameraPosition))), c.a);
}
#endif
