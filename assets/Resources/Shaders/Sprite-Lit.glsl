// Sprites that take the scene's light: texture times the renderer's colour, lit by ambient light and the
// point lights on the side of the quad that faces the camera, plus emission, alpha blended and fogged.
uniform mat4 _ViewProj;
uniform vec3 _CameraPosition;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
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
layout(location = 3) in vec4 aColor;
out vec3 vWorldPosition;
out vec3 vNormal;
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
    vNormal = aNormal;
    vUV = aUV;
    vColor = aColor;
    gl_Position = _ViewProj * vec4(aPosition, 1.0);
}
#endif

#ifdef FRAGMENT
#include "Common/Surface.glsl"
#include "Common/Lighting.glsl"
#include "Common/MainTexture.glsl"
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 base = MainTexture(vUV, MIP_BIAS) * vColor * _Color;
    vec3 n = normalize(vNormal);
    if (dot(n, _CameraPosition - vWorldPosition) < 0.0) n = -n; // the side seen is the side lit
    vec3 light = _AmbientLight.rgb + PointLights(vWorldPosition, n);
    vec3 colour = base.rgb * light + _EmissionColor.rgb;
    fragColor = vec4(mix(colour, _FogColor.rgb, FogAmount(distance(vWorldPosition, _CameraPosition))), base.a);
}
#endif
