// Lit surfaces: base colour times texture, lit by ambient light and up to eight point lights, plus
// emission, then distance fog.
uniform mat4 _ObjectToWorld;
uniform mat3 _NormalMatrix;
uniform mat4 _ViewProj;
uniform vec3 _CameraPosition;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
uniform vec4 _AmbientLight;
uniform int _LightCount;
uniform vec4 _LightPosition[8];
uniform vec4 _LightColor[8];
uniform vec4 _FogColor;
uniform vec4 _FogParams;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUV;
void main() {
    vec4 world = _ObjectToWorld * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = _NormalMatrix * aNormal;
    vUV = aUV;
    gl_Position = _ViewProj * world;
}
#endif

#ifdef FRAGMENT
#include "Common/Surface.glsl"
#include "Common/Lighting.glsl"
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUV;
out vec4 fragColor;

void main() {
    vec4 base = texture(_MainTex, vUV, MIP_BIAS) * _Color;
    vec3 light = _AmbientLight.rgb + PointLights(vWorldPosition, normalize(vNormal));
    vec3 colour = base.rgb * light + _EmissionColor.rgb;
    colour = mix(colour, _FogColor.rgb, FogAmount(distance(vWorldPosition, _CameraPosition)));
    fragColor = vec4(colour, base.a);
}
#endif
