// Particle billboards: texture times the particle's colour. The blending (alpha or additive) is the
// particle system's; additive particles fade into the fog by their alpha.
uniform mat4 _ViewProj;
uniform vec3 _CameraPosition;
uniform sampler2D _MainTex;
uniform vec4 _FogParams;

#ifdef VERTEX
#include "Common/WorldVertex.glsl"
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
