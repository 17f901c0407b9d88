// Particle billboards: texture times the particle's colour. The blending (alpha or additive) is the
// particle system's; additive particles fade into the fog by their alpha.
uniform mat4 _ViewProj;
uniform vec3 _CameraPosition;
uniform sampler2D _MainTex;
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
    vec4 c = texture(_MainTex, vUV) * vColor;
    c.a *= 1.0 - FogAmount(distance(vWorldPosition, _CameraPosition));
    fragColor = c;
}
#endif
