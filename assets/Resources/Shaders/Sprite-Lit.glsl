// Sprites that take the scene's light: texture times the renderer's colour, lit by ambient light and the
// point lights on the side of the quad that faces the camera, plus emission, alpha blended and fogged.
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
layout(location = 3) in vec4 aColor;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vWorldPosition = aPosition;
    vNormal = aNormal;
    vUV = aUV;
    vColor = aColor;
    gl_Position = _ViewProj * vec4(aPosition, 1.0);
}
#endif

#ifdef FRAGMENT
// One mip level sharper than the footprint asks: surfaces seen at a slant (the table top, a card lying on
// it) keep their grain and their indices without anisotropic filtering, which would cost a software
// renderer a third of the frame.
const float MIP_BIAS = -1.0;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
float Attenuation(float distance, float range) {
    float x = clamp(distance / max(range, 1e-4), 0.0, 1.0);
    float window = (1.0 - x * x) * (1.0 - x * x);
    return window / (1.0 + 25.0 * x * x);
}
float FogAmount(float distance) {
    if (_FogParams.x < 0.5) return 0.0;
    if (_FogParams.x < 1.5) return clamp((distance - _FogParams.y) / max(_FogParams.z - _FogParams.y, 1e-4), 0.0, 1.0);
    return clamp(1.0 - exp(-_FogParams.w * distance), 0.0, 1.0);
}
void main() {
    vec4 base = texture(_MainTex, vUV, MIP_BIAS) * vColor * _Color;
    vec3 n = normalize(vNormal);
    if (dot(n, _CameraPosition - vWorldPosition) < 0.0) n = -n; // the side seen is the side lit
    vec3 light = _AmbientLight.rgb;
    for (int i = 0; i < _LightCount; ++i) {
        vec3 toLight = _LightPosition[i].xyz - vWorldPosition;
        float d = length(toLight);
        light += _LightColor[i].rgb * max(dot(n, toLight / max(d, 1e-4)), 0.0) * Attenuation(d, _LightPosition[i].w);
    }
    vec3 colour = base.rgb * light + _EmissionColor.rgb;
    fragColor = vec4(mix(colour, _FogColor.rgb, FogAmount(distance(vWorldPosition, _CameraPosition))), base.a);
}
#endif
