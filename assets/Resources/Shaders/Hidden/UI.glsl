// The UI: quads in pixels of the screen (origin bottom left), colour per vertex. Pass 0 draws pictures
// (texture times colour); pass 1 draws text from a glyph atlas page, whose red channel is coverage.
uniform vec4 _ScreenParams;
uniform sampler2D _MainTex;

#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPosition.xy * _ScreenParams.zw * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#pragma pass
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * vColor; }
#endif

#pragma pass
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(_MainTex, vUV).r); }
#endif
