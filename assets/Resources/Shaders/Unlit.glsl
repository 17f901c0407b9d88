// Colour times texture, no lighting; fog still applies.
uniform mat4 _ObjectToWorld;
uniform mat4 _ViewProj;
uniform vec3 _CameraPosition;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _FogColor;
uniform vec4 _FogParams;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
out vec3 vWorldPosition;
out vec2 vUV;
void main() {
    vec4 world = _ObjectToWorld * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vUV = aUV;
    gl_Position = _ViewProj * world;
}
#endif

#ifdef FRAGMENT
#include "Common/Surface.glsl"
in vec3 vWorldPosition;
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, vUV, MIP_BIAS) * _Color;
    fragColor = vec4(mix(base.rgb, _FogColor.rgb, FogAmount(distance(vWorldPosition, _CameraPosition))), base.a);
}
#endif
