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
// One mip level sharper than the footprint asks: surfaces seen at a slant (the table top, a card lying on
// it) keep their grain and their indices without anisotropic filtering, which would cost a software
// renderer a third of the frame.
const float MIP_BIAS = -1.0;
in vec3 vWorldPosition;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
float FogAmount(float distance) {
    if (_FogParams.x < 0.5) return 0.0;
    if (_FogParams.x < 1.5) return clamp((distance - _FogParams.y) / max(_FogParams.z - _FogParams.y, 1e-4), 0.0, 1.0);
    return clamp(1.0 - exp(-_FogParams.w * distance), 0.0, 1.0);
}
void main() {
    vec4 c = texture(_MainTex, vUV, MIP_BIAS) * vColor * _Color;
    fragColor = vec4(mix(c.rgb, _FogColor.rgb, FogAmount(distance(vWorldPosition, _CameraPosition))), c.a);
}
#endif
