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
// One mip level sharper than the footprint asks: surfaces seen at a slant (the table top, a card lying on
// it) keep their grain and their indices without anisotropic filtering, which would cost a software
// renderer a third of the frame.
const float MIP_BIAS = -1.0;
in vec3 vWorldPosition;
in vec2 vUV;
out vec4 fragColor;
float FogAmount(float distance) {
    if (_FogParams.x < 0.5) return 0.0;
    if (_FogParams.x < 1.5) return clamp((distance - _FogParams.y) / max(_FogParams.z - _FogParams.y, 1e-4), 0.0, 1.0);
    return clamp(1.0 - exp(-_FogParams.w * distance), 0.0, 1.0);
}
void main() {
    vec4 base = texture(_MainTex, vUV, MIP_BIAS) * _Color;
    fragColor = vec4(mix(base.rgb, _FogColor.rgb, FogAmount(distance(vWorldPosition, _CameraPosition))), base.a);
}
#endif
